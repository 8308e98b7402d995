// SDL2 window backend (placeholder until the window lands).
