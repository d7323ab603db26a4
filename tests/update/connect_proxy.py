#!/usr/bin/env python3
"""A small HTTP proxy for the update client's tests: CONNECT tunnels only, to
127.0.0.1 only, after basic proxy authentication. It prints "PORT <n>" once
it listens and "CONNECT <host:port>" for every tunnel it opens, and ends when
its standard input closes.
"""
import argparse
import base64
import select
import socket
import socketserver
import sys
import os
import threading


def end_with_stdin():
    sys.stdin.read()
    os._exit(0)


def read_head(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(4096)
        if not chunk:
            return None
        data += chunk
    return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def relay(a, b):
    sockets = [a, b]
    while True:
        readable, _, _ = select.select(sockets, [], [], 120)
        if not readable:
            return
        for s in readable:
            data = s.recv(65536)
            if not data:
                return
            (b if s is a else a).sendall(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()
    expected = "Basic " + base64.b64encode(f"{args.user}:{args.password}".encode()).decode()
    output = threading.Lock()

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            client = self.request
            while True:  # a refused client may ask again on the same connection
                head = read_head(client)
                if head is None:
                    return
                lines = head.split("\r\n")
                method, target = lines[0].split(" ")[:2]
                headers = {k.strip().lower(): v.strip() for k, v in (l.split(":", 1) for l in lines[1:] if ":" in l)}
                host, _, port = target.rpartition(":")
                if method != "CONNECT" or host != "127.0.0.1":
                    client.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                    return
                if headers.get("proxy-authorization") != expected:
                    client.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                   b"Proxy-Authenticate: Basic realm=\"proxy\"\r\nContent-Length: 0\r\n\r\n")
                    continue
                with socket.create_connection((host, int(port))) as upstream:
                    with output:
                        print(f"CONNECT {target}", flush=True)
                    client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                    relay(client, upstream)
                return

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=end_with_stdin, daemon=True).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
