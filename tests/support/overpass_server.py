#!/usr/bin/env python3
"""An Overpass-like HTTP server for the download tests, on 127.0.0.1 only.

overpass_server.py ANSWER.osm LOG

Listens on a free port and prints "PORT <n>" on its first line. The first path
segment picks the scenario (/<scenario>/api/interpreter); every request is
appended to LOG as one line of tab-separated fields before it is answered:
method, path, User-Agent, Accept-Encoding, Content-Type, body."""
import gzip
import http.server
import socketserver
import sys
import time

ANSWER = b""
LOG = ""
REMARK = b'<remark> runtime error: Query timed out in "query" at line 1 after 61 seconds. </remark>\n'


def with_remark(at):
    """The answer with a remark inserted at the first line start at or after byte `at`."""
    cut = ANSWER.index(b"\n", at) + 1
    return ANSWER[:cut] + REMARK + ANSWER[cut:]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        fields = [self.command, self.path, self.headers.get("User-Agent", ""),
                  self.headers.get("Accept-Encoding", ""), self.headers.get("Content-Type", ""),
                  body.decode("latin-1")]
        with open(LOG, "a", encoding="latin-1") as log:
            log.write("\t".join(f.replace("\t", " ").replace("\n", " ") for f in fields) + "\n")

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def osm(self, body):
        self.answer(200, body, [("Content-Type", "application/osm3s+xml")])

    def redirect(self, location):
        self.answer(302, b"<html>moved</html>", [("Location", location)])

    def do_GET(self):
        self.handle_request(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.handle_request(self.rfile.read(length))

    def handle_request(self, body):
        self.record(body)
        scenario = self.path.strip("/").split("/")[0]
        if scenario == "ok":
            self.osm(ANSWER)
        elif scenario == "gzip":
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                self.answer(200, gzip.compress(ANSWER), [("Content-Type", "application/osm3s+xml"),
                                                         ("Content-Encoding", "gzip")])
            else:
                self.osm(ANSWER)
        elif scenario == "redirect":
            self.redirect("/ok/api/interpreter")
        elif scenario == "loop":
            self.redirect("/loop/api/interpreter")
        elif scenario == "redirect-http":
            # TEST-NET-1: never routed; the client must refuse before connecting.
            self.redirect("http://192.0.2.1/api/interpreter")
        elif scenario == "redirect-ftp":
            self.redirect("ftp://127.0.0.1/api/interpreter")
        elif scenario == "404":
            self.answer(404, b"<html>not found</html>")
        elif scenario == "500":
            self.answer(500, b"<html>server error</html>")
        elif scenario == "empty":
            self.osm(b"")
        elif scenario == "html":
            self.answer(200, b"<html><body>busy</body></html>\n")
        elif scenario == "remark-early":
            self.osm(with_remark(0))
        elif scenario == "remark-late":
            self.osm(with_remark(4096))
        elif scenario == "not-a-map":
            self.osm(b'<?xml version="1.0"?>\n<osm version="0.6">\n  <node id="1" lat="north" lon="9.5"/>\n</osm>\n')
        elif scenario == "cut":
            self.send_response(200)
            self.send_header("Content-Length", str(len(ANSWER)))
            self.end_headers()
            self.wfile.write(ANSWER[:len(ANSWER) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif scenario == "cut-unsized":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(ANSWER[:len(ANSWER) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif scenario == "silent":
            while True:
                time.sleep(1)
        elif scenario == "endless":
            # A well-formed start and then node after node, without a length.
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(ANSWER[:ANSWER.index(b"<node")])
            node = b'  <node id="1" lat="47.1400000" lon="9.5200000"/>\n' * 1000
            try:
                while True:
                    self.wfile.write(node)
            except OSError:
                pass
            self.close_connection = True
        elif scenario == "slow":
            # The answer in small pieces with pauses, for watching the progress.
            self.send_response(200)
            self.send_header("Content-Length", str(len(ANSWER)))
            self.end_headers()
            try:
                for start in range(0, len(ANSWER), 4096):
                    self.wfile.write(ANSWER[start:start + 4096])
                    self.wfile.flush()
                    time.sleep(0.05)
            except OSError:
                pass
        else:
            self.answer(400, b"unknown scenario")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global ANSWER, LOG
    with open(sys.argv[1], "rb") as f:
        ANSWER = f.read()
    LOG = sys.argv[2]
    open(LOG, "w").close()
    server = Server(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
