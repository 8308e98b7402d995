#!/usr/bin/env python3
# Serves the browser build's site as a web server should: compressed when the browser takes it,
# with the types the page needs, and revalidated on every load so an old file never stays
# beside new ones (the service worker keeps the copy for playing offline).
#   python3 serve.py SITE_FOLDER PORT
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
    ".png": "image/png", ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".html", ".js", ".wasm", ".webmanifest", ".dat", ".bgi", ".txt"}
packed = {}


class Site(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, with_body):
        name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
        if name == "favicon.ico":
            name = "icon-64.png"
        path = os.path.join(self.directory, name)
        if "/" in name or name.startswith(".") or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        extension = os.path.splitext(name)[1]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        if extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, os.path.getmtime(path))
            if key not in packed:
                packed[key] = gzip.compress(body, 9, mtime=0)
            body = packed[key]
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: Site(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.serve_forever()
