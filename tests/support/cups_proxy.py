#!/ usr / bin / env python3
"""A print server that misbehaves on purpose, for the printer tests.

    cups_proxy.py UPSTREAM_SOCKET (stall|cut) OPERATION

Listens on 127.0.0.1 (a free port, printed as "port N" once it listens) and
passes every connection through to the private server at UPSTREAM_SOCKET,
reading the requests as they go. On the first request for the IPP operation
OPERATION (a number, e.g. 6 for Send-Document, 5 for Create-Job) it either
stalls that connection (reads on and discards everything, answers nothing) or
cuts it (closes both ends); other connections, the ones made afterwards
included, pass unharmed. OPERATION "any" strikes every request: a server that
accepts connections and never answers. Ends on SIGTERM.
"""
import selectors
import signal
import socket
import sys


class RequestReader:
    """Follows the HTTP requests a client sends, to find each one's IPP
    operation: header, then a body of Content-Length bytes or chunks."""

    def __init__(self):
        self.buffer = b""
        self.state = "header"
        self.left = 0  # bytes of the body (or of the current chunk) still to come
        self.chunked = False
        self.body_start = b""  # the first bytes of the body, up to the operation

    def feed(self, data):
        """Answers the operation numbers of the requests whose operation
        became known with `data`."""
        self.buffer += data
        found = []
        while True:
            if self.state == "header":
                end = self.buffer.find(b"\r\n\r\n")
                if end < 0:
                    return found
                head = self.buffer[:end].decode("latin-1").lower().split("\r\n")
                self.buffer = self.buffer[end + 4:]
                self.chunked = any(line.startswith("transfer-encoding:") and "chunked" in line for line in head)
                lengths = [int(line.split(":", 1)[1]) for line in head if line.startswith("content-length:")]
                self.body_start = b""
                if self.chunked:
                    self.state = "chunk-size"
                elif lengths and lengths[0] > 0:
                    self.left = lengths[0]
                    self.state = "body"
                else:
                    self.state = "header"
            elif self.state == "chunk-size":
                end = self.buffer.find(b"\r\n")
                if end < 0:
                    return found
                size = int(self.buffer[:end].split(b";")[0] or b"0", 16)
                self.buffer = self.buffer[end + 2:]
                if size == 0:
                    self.state = "trailer"
                else:
                    self.left = size
                    self.state = "chunk"
            elif self.state == "trailer":
                end = self.buffer.find(b"\r\n")
                if end < 0:
                    return found
                self.buffer = self.buffer[end + 2:]
                if end == 0:
                    self.state = "header"
            elif self.state in ("body", "chunk"):
                if not self.buffer:
                    return found
                take = self.buffer[: self.left]
                self.buffer = self.buffer[len(take):]
                self.left -= len(take)
                if len(self.body_start) < 4:
                    self.body_start += take
                    if len(self.body_start) >= 4:
                        found.append(int.from_bytes(self.body_start[2:4], "big"))
                if self.left == 0:
                    if self.state == "chunk":
                        self.state = "chunk-end"
                    else:
                        self.state = "header"
            elif self.state == "chunk-end":
                if len(self.buffer) < 2:
                    return found
                self.buffer = self.buffer[2:]
                self.state = "chunk-size"


def main():
    upstream_path, action, operation = sys.argv[1], sys.argv[2], sys.argv[3]
    wanted = None if operation == "any" else int(operation, 0)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("port", listener.getsockname()[1], flush=True)
    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ, None)
    struck = False

    def close(record):
        for end in (record["client"], record["server"]):
            if end.fileno() >= 0:
                try:
                    selector.unregister(end)
                except (KeyError, ValueError):
                    pass
                end.close()

    while True:
        for key, _ in selector.select():
            if key.data is None:
                client, _ = listener.accept()
                server = socket.socket(socket.AF_UNIX)
                server.connect(upstream_path)
                record = {"client": client, "server": server, "reader": RequestReader(), "stalled": False}
                selector.register(client, selectors.EVENT_READ, ("client", record))
                selector.register(server, selectors.EVENT_READ, ("server", record))
                continue
            side, record = key.data
            try:
                data = key.fileobj.recv(65536)
            except OSError:
                data = b""
            if record["stalled"]:
#Read and dropped : the server seems to hang.An end that
#has closed is watched no more.
                if not data:
                    selector.unregister(key.fileobj)
                continue
            if not data:
                close(record)
                continue
            if side == "client":
                operations = record["reader"].feed(data)
#"any" strikes every request; an operation, its first request only.
                if (wanted is None and operations) or (not struck and wanted in operations):
                    struck = True
                    if action == "cut":
                        close(record)
                    else:
                        record["stalled"] = True
                    continue
                record["server"].sendall(data)
            else:
                record["client"].sendall(data)


if __name__ == "__main__":
    main()
