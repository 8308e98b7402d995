// A virtual X display for the window tests, and the close button of a window on it.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Xvfb on a display number it picks itself (-displayfd), so tests running side by side never
// share one.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { Stop(); }

  static bool Available() {
    return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") == 0;
  }

  bool Start() {
    int ends[2];
    if (pipe(ends) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      std::freopen("/dev/null", "w", stderr);
      const std::string fd = std::to_string(ends[1]);
      // Without -noreset the server resets whenever its last client leaves.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen",
             "0", "1024x768x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    char number[16] = {};
    ssize_t got = 0;
    for (ssize_t n; got < 15 && (n = read(ends[0], number + got, 15 - got)) > 0;) {
      got += n;
      if (number[got - 1] == '\n') break;
    }
    close(ends[0]);
    if (got <= 1) {
      Stop();
      return false;
    }
    name_ = ":" + std::string(number, number + got - 1);
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  const std::string& Name() const { return name_; }

  // The id of the window with this exact title, or 0.
  unsigned long FindWindow(const std::string& title) const {
    const std::string command =
        "DISPLAY=" + name_ + " xdotool search --name '^" + title + "$' 2>/dev/null";
    unsigned long id = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      if (std::fscanf(pipe, "%lu", &id) != 1) id = 0;
      pclose(pipe);
    }
    return id;
  }

  // What a window manager sends when the close button is clicked: WM_PROTOCOLS with
  // WM_DELETE_WINDOW. In virtual_display.cpp, where Xlib's names cannot meet anybody else's.
  bool CloseWindow(unsigned long window) const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};
