"""net_peer's discovery and web commands on loopback: a listener lists a named announcer, and a small
HTTP server on 127.0.0.1 answers a download and a query. Every wait is bounded."""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

tool = sys.argv[1]
BODY = bytes(range(256)) * 40


def serve(listener, replies, requests):
    for reply in replies:
        client, _ = listener.accept()
        with client:
            client.settimeout(10)
            data = b""
            while b"\r\n\r\n" not in data:
                chunk = client.recv(4096)
                if not chunk:
                    break
                data += chunk
            requests.append(data)
            client.sendall(reply)


def check(condition, what, output=""):
    if not condition:
        print("FAIL:", what)
        print(output)
        sys.exit(1)


def web():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    port = listener.getsockname()[1]
    requests = []
    replies = [
        b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(BODY) + BODY,
        b"HTTP/1.0 200 OK\r\n\r\nQUENMARL\r\n203.0.113.5\r\nalice 127.0.0.2\r\n\r\nbob-with-a-long-name\r\n",
    ]
    server = threading.Thread(target=serve, args=(listener, replies, requests), daemon=True)
    server.start()
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "body.bin")
        run = subprocess.run([tool, "--download", "127.0.0.1:%d" % port, "files/a.bin", out],
                             capture_output=True, text=True, timeout=30)
        check(run.returncode == 0 and run.stdout == "size %d\n" % len(BODY), "download", run.stdout + run.stderr)
        with open(out, "rb") as f:
            check(f.read() == BODY, "downloaded body")
    run = subprocess.run([tool, "--query", "127.0.0.1:%d" % port, "party/party.php", "GETIPS=1"],
                         capture_output=True, text=True, timeout=30)
    check(run.stdout == "row alice 127.0.0.2\nrow bob-with-a-long\naddress 203.0.113.5\nrows 2\n", "query",
          run.stdout + run.stderr)
    server.join(10)
    check(requests == [b"GET http://127.0.0.1/files/a.bin HTTP/1.0\r\n\r\n",
                       b"GET http://127.0.0.1/party/party.php?GETIPS=1 HTTP/1.0\r\n\r\n"], "requests", str(requests))
    run = subprocess.run([tool, "--download", "10.1.2.3", "x", "out"], capture_output=True, text=True, timeout=30)
    check(run.returncode == 2, "a host off loopback is refused", run.stderr)


def discovery():
    listener = subprocess.Popen([tool, "--discover", "GET", "--dport", "0"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
    try:
        first = listener.stdout.readline().split()
        check(first[:1] == ["listening"], "listener start", " ".join(first))
        announcer = subprocess.Popen([tool, "--discover", "INIT", "--name", "Quen-Player", "--dest", "127.0.0.1",
                                      "--dport", first[1]], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 20
            seen = []
            while time.monotonic() < deadline:
                line = listener.stdout.readline()
                seen.append(line)
                if line == "host 127.0.0.1 Quen-Player\n":
                    break
            check(seen and seen[-1] == "host 127.0.0.1 Quen-Player\n", "listed by name", "".join(seen))
        finally:
            announcer.stdin.close()
            announcer.wait(10)
    finally:
        listener.stdin.close()
        listener.wait(10)


web()
discovery()
print("ok")
