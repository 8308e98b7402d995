// A virtual X display for the window tests, and the close button of a window on it.
#pragma once
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define VELUNOR_HAVE_XLIB 1
#endif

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
  // WM_DELETE_WINDOW. libX11 is opened at run time, so the tests need no X library to link.
  bool CloseWindow(unsigned long window) const {
#ifdef VELUNOR_HAVE_XLIB
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        dlsym(x11, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    bool sent = false;
    if (open && atom && send && sync && closeDisplay) {
      if (Display* display = open(name_.c_str())) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = send(display, window, False, NoEventMask, &event) != 0;
        sync(display, False);
        closeDisplay(display);
      }
    }
    dlclose(x11);
    return sent;
#else
    (void)window;
    return false;
#endif
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};
