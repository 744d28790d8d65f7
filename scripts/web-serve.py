#!/usr/bin/env python3
"""Serves one folder and prints the address: web-serve.py FOLDER PORT [HOST].

A file with a precompressed copy beside it (numerate.wasm.br, numerate.wasm.gz) is sent as
that copy when the browser accepts its encoding, as a static host configured for it would."""
import email.utils
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".ico": "image/x-icon"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        if os.path.isfile(path) and "Range" not in self.headers:
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    stamp = email.utils.formatdate(os.stat(path).st_mtime, usegmt=True)
                    if self.headers.get("If-Modified-Since") == stamp:
                        self.send_response(304)
                        self.end_headers()
                        return None
                    with open(path + suffix, "rb") as f:
                        body = f.read()
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Content-Length", str(len(body)))
                    self.send_header("Vary", "Accept-Encoding")
                    self.send_header("Last-Modified", stamp)
                    self.end_headers()
                    if self.command != "HEAD":
                        self.wfile.write(body)
                    return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class Server(http.server.ThreadingHTTPServer):
    def __init__(self, address, handler):
        if ":" in address[0]:
            self.address_family = socket.AF_INET6
        super().__init__(address, handler)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    host = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    server = Server((host, port), functools.partial(Handler, directory=folder))
    shown = host if host not in ("0.0.0.0", "::") else socket.gethostname()
    print(f"web-serve: Numerate at http://{shown}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    if host not in ("127.0.0.1", "localhost", "::1"):
        print("web-serve: over plain http on another machine the browser gives the page no lock service and no\n"
              "web-serve: offline worker (both need https or localhost): the game runs, but is not installable", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
