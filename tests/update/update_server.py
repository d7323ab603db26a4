#!/usr/bin/env python3
"""The update server of the update client's tests: HTTPS with basic
authentication on 127.0.0.1, serving the files of one folder. It prints
"PORT <n>" once it listens and ends when its standard input closes (when the
test that started it ends, however it ends).

Misbehaviour on request, per file name:
  --cut NAME        sends half of NAME, then closes the connection
  --stall NAME      sends half of NAME, then sends nothing more
  --redirect NAME=URL   answers NAME with a redirect to URL
"""
import argparse
import base64
import http.server
import os
import ssl
import sys
import threading
import urllib.parse


def end_with_stdin():
    sys.stdin.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--stall", action="append", default=[])
    parser.add_argument("--redirect", action="append", default=[])
    args = parser.parse_args()
    expected = "Basic " + base64.b64encode(f"{args.user}:{args.password}".encode()).decode()
    redirects = dict(r.split("=", 1) for r in args.redirect)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *log_args):
            pass

        def send_empty(self, code, headers=()):
            self.send_response(code)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            if self.headers.get("Authorization") != expected:
                self.send_empty(401, [("WWW-Authenticate", 'Basic realm="update"')])
                return
            name = urllib.parse.unquote(self.path.split("?", 1)[0]).rsplit("/", 1)[-1]
            if name in redirects:
                self.send_empty(302, [("Location", redirects[name])])
                return
            path = os.path.join(args.root, name)
            if not name or name.startswith(".") or not os.path.isfile(path):
                self.send_empty(404)
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if name in args.cut or name in args.stall:
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                if name in args.stall:
                    self.connection.settimeout(60)
                    try:  # until the client gives up and closes
                        while self.connection.recv(4096):
                            pass
                    except OSError:
                        pass
                self.close_connection = True
                return
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    # The handshake runs in the request's thread, so one stuck client never
    # holds up the others.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=end_with_stdin, daemon=True).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
