# SPDX-License-Identifier: Apache-2.0
"""An RFC 3161 time-stamping service on this machine, for the signing test:
each POSTed query is answered by `openssl ts -reply` with the TSA of the
configuration file given. Prints the port it listens on, then serves until
it is killed."""
import http.server
import pathlib
import subprocess
import sys
import tempfile

CONFIG = sys.argv[1]


class Responder(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory() as scratch:
            query_file = pathlib.Path(scratch, "query.tsq")
            reply_file = pathlib.Path(scratch, "reply.tsr")
            query_file.write_bytes(query)
            subprocess.run(["openssl", "ts", "-reply", "-config", CONFIG, "-queryfile",
                            query_file, "-out", reply_file], check=True,
                           stderr=subprocess.DEVNULL)
            reply = reply_file.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Responder)
print(server.server_address[1], flush=True)
server.serve_forever()
