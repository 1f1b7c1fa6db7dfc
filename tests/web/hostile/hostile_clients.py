#!/usr/bin/env python3
"""`tabulon serve` against the clients a school's network can hold: laptops that send a
byte at a time, endless or enormous requests, forged log lines, floods of connections,
heavy requests beside light ones. Loopback only (the 127.0.0.0/8 addresses stand for
different laptops); every case has its own time bound.

    hostile_clients.py PATH/TO/tabulon [CASE...]
"""
import os
import re
import resource
import selectors
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM = sys.argv[1]
SHEET = "/sheet.pdf?kind=whole&operation=multiply&digits=4,4&count=99&seed=7"
HEAVY = ("/sheet.pdf?kind=decimal&operation=divide&digits=4,4&places=2&count=99&sheets=50"
         "&style=classroom&large=on&duplex=on&seed=")
LIGHT = "/sheet.pdf?kind=whole&operation=add&count=12&seed=3"
PREVIEW = "/preview.svg?kind=whole&operation=add&count=12&seed=3&part=worksheet"


class Server:
    """A server on a free loopback port, its log in a file; stopped at the end."""

    def __init__(self, *options, port=0):
        self.log = tempfile.NamedTemporaryFile(prefix="tabulon-log-", delete=False)
        self.process = subprocess.Popen(
            [PROGRAM, "serve", "--listen", f"127.0.0.1:{port}", *options],
            stdout=subprocess.PIPE, stderr=self.log, stdin=subprocess.DEVNULL, text=True)
        said = self.process.stdout.readline()
        found = re.match(r"Tabulon is at http://127\.0\.0\.1:(\d+)/", said)
        if not found:
            self.stop()
            raise AssertionError(f"the server said {said!r}")
        self.port = int(found.group(1))

    def host(self):
        return f"127.0.0.1:{self.port}"

    def rss_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def log_text(self):
        with open(self.log.name, "rb") as log:
            return log.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=5)
        os.unlink(self.log.name)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


def connect(server, source="127.0.0.1", timeout=10):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(timeout)
    sock.bind((source, 0))
    sock.connect(("127.0.0.1", server.port))
    return sock


def request_bytes(server, path, extra="", method="GET", close=True):
    return (f"{method} {path} HTTP/1.1\r\nHost: {server.host()}\r\n{extra}"
            f"{'Connection: close' + chr(13) + chr(10) if close else ''}\r\n").encode()


def read_all(sock, deadline):
    data = b""
    while time.monotonic() < deadline:
        sock.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            chunk = sock.recv(1 << 16)
        except socket.timeout:
            break
        except ConnectionResetError:
            raise AssertionError("the connection was reset")
        if not chunk:
            break
        data += chunk
    return data


def status_of(answer):
    found = re.match(rb"HTTP/1\.[01] (\d{3})", answer)
    return int(found.group(1)) if found else None


def body_of(answer):
    return answer.split(b"\r\n\r\n", 1)[1] if b"\r\n\r\n" in answer else b""


def fetch(server, path, source="127.0.0.1", timeout=10, extra=""):
    """One request on its own connection: (status, whole answer, seconds)."""
    start = time.monotonic()
    with connect(server, source, timeout) as sock:
        sock.sendall(request_bytes(server, path, extra))
        answer = read_all(sock, start + timeout)
    return status_of(answer), answer, time.monotonic() - start


class Dripper:
    """Connections that each send a request's head one byte at a time, forever."""

    def __init__(self, server, sources, every):
        self.selector = selectors.DefaultSelector()
        self.every = every
        self.head = request_bytes(server, "/", "X-Slow: " + "a" * 4000 + "\r\n")
        self.socks = []
        for source in sources:
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.bind((source, 0))
            sock.setblocking(False)
            sock.connect_ex(("127.0.0.1", server.port))
            self.socks.append(sock)
        self.closed_after = {}
        self.started = time.monotonic()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        sent = {sock: 0 for sock in self.socks}
        while not self.done.is_set():
            for sock in self.socks:
                if sock in self.closed_after:
                    continue
                try:
                    byte = self.head[sent[sock] % len(self.head):][:1]
                    if sock.send(byte) == 1:
                        sent[sock] += 1
                    # An answer or a close from the server: the dripper was cut off.
                    sock.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT)
                    self.closed_after[sock] = time.monotonic() - self.started
                except (BlockingIOError, InterruptedError):
                    pass
                except OSError:
                    self.closed_after[sock] = time.monotonic() - self.started
            self.done.wait(self.every)

    def stop(self):
        self.done.set()
        self.thread.join(timeout=5)
        for sock in self.socks:
            sock.close()


def median_time(server, path, times=5, source="127.0.0.1"):
    seconds = []
    for _ in range(times):
        status, _, took = fetch(server, path, source, timeout=15)
        assert status == 200, f"{path} answered {status} after {took:.1f} s"
        seconds.append(took)
    return statistics.median(seconds)


def case_slow_headers():
    """300 connections dripping header bytes (150 from one laptop, 150 from fifty) while a
    teacher fetches a 99-problem sheet: within 10 times its unattacked time, and a dripper
    is cut off at the request deadline however steadily it drips."""
    with Server() as server:
        fetch(server, SHEET)  # the first sheet warms the site file and the allocator
        quiet = median_time(server, SHEET)
        sources = ["127.0.0.2"] * 150 + [f"127.0.1.{n % 50 + 1}" for n in range(150)]
        dripper = Dripper(server, sources, every=0.5)
        try:
            time.sleep(1.5)
            attacked = median_time(server, SHEET)
            time.sleep(max(0.0, 7.5 - (time.monotonic() - dripper.started)))
            cut = len(dripper.closed_after)
        finally:
            dripper.stop()
        ratio = attacked / max(quiet, 0.001)
        print(f"  a sheet: {quiet * 1000:.1f} ms quiet, {attacked * 1000:.1f} ms under attack "
              f"({ratio:.1f} times); {cut} of {len(sources)} drippers cut off by 7.5 s")
        assert ratio <= 10, f"{ratio:.1f} times slower under attack"
        assert cut == len(sources), f"only {cut} drippers were cut off"


def send_until_answered(server, head, filler, most):
    """Sends head then filler without end (up to `most` bytes) until the server answers."""
    with connect(server, timeout=10) as sock:
        sock.sendall(head)
        sent = len(head)
        start = time.monotonic()
        chunk = filler * (65536 // len(filler))
        answer = b""
        while sent < most and time.monotonic() - start < 10:
            try:
                sock.settimeout(0.001)
                answer = sock.recv(65536)
                if answer:
                    break
            except socket.timeout:
                pass
            except OSError:
                break
            try:
                sock.settimeout(1)
                sock.sendall(chunk)
                sent += len(chunk)
            except OSError:
                sock.settimeout(2)
                try:
                    answer = sock.recv(65536)
                except OSError:
                    pass
                break
        return status_of(answer), sent


def case_endless_requests():
    """An endless request line, an endless header and a million small headers are refused
    (414, 431, 431) long before they end, and the server's memory stays where it was."""
    with Server() as server:
        fetch(server, LIGHT)
        before = server.rss_mb()
        cases = [
            ("endless request line", b"GET /", b"a", 414),
            ("endless header", request_bytes(server, "/", close=False)[:-2] + b"X-Long: ",
             b"b", 431),
            ("a million headers", request_bytes(server, "/", close=False)[:-2], b"X: 1\r\n", 431),
        ]
        for name, head, filler, expected in cases:
            status, sent = send_until_answered(server, head, filler, 200 << 20)
            print(f"  {name}: {status} after {sent >> 10} KB sent")
            assert status == expected, f"{name}: {status}, not {expected}"
        grown = server.rss_mb() - before
        print(f"  resident memory {before:.0f} MB before, {grown:+.1f} MB after")
        assert grown < 20, f"the server grew {grown:.0f} MB"
        assert fetch(server, LIGHT)[0] == 200


def case_ranges():
    """Many ranges in one Range header never multiply the answer: the whole file once."""
    with Server() as server:
        _, whole, _ = fetch(server, SHEET)
        size = len(body_of(whole))
        status, answer, _ = fetch(server, SHEET, extra="Range: bytes=" + ",".join(["0-"] * 1000) + "\r\n")
        print(f"  1,000 ranges: {status}, {len(answer)} bytes for a {size}-byte file")
        assert status in (200, 416) and len(answer) < size + 2000
        status, answer, _ = fetch(server, SHEET, extra="Range: bytes=0-99\r\n")
        assert status == 206 and body_of(answer) == body_of(whole)[:100]


def case_forged_log():
    """Line ends, terminal escapes and NULs in a path stay in their one log line."""
    with Server() as server:
        forged = ["/x%0a2026-01-01T00:00:00Z%20POST%20/print%20200%201.0%20ms",
                  "/%1b[31mred", "/cut%00here", "/x%0d%0aanother", "/\\x0a"]
        for path in forged:
            fetch(server, path)
        time.sleep(0.2)
        lines = server.log_text().split(b"\n")[:-1]
        print(f"  {len(forged)} requests, {len(lines)} log lines")
        assert len(lines) == len(forged), lines
        for line in lines:
            assert all(0x20 <= byte < 0x7f for byte in line), line
            assert b" 404 " in line, line
        assert not any(b"POST" in line.split(b" ")[1] for line in lines)


def case_second_server():
    """A second server on a port in use is refused at once, exit status 1."""
    with Server() as first:
        second = subprocess.run([PROGRAM, "serve", "--listen", first.host()],
                                capture_output=True, text=True, timeout=10)
        print(f"  second server: status {second.returncode}, {second.stderr.strip()!r}")
        assert second.returncode == 1
        assert f"cannot listen on {first.host()}: in use" in second.stderr
        assert "Tabulon is at" not in second.stdout
        assert fetch(first, LIGHT)[0] == 200


def case_stop_with_slow_clients():
    """SIGTERM, SIGINT and SIGHUP end the server within a second whatever its clients do:
    drippers, an idle kept-alive connection, a half-sent request; status 128 + signal."""
    for sig, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130), (signal.SIGHUP, 129)):
        server = Server()
        try:
            dripper = Dripper(server, ["127.0.0.2"] * 20 + ["127.0.0.3"] * 20, every=0.5)
            idle = connect(server)
            idle.sendall(request_bytes(server, LIGHT, close=False))
            read_all(idle, time.monotonic() + 0.5)
            half = connect(server, "127.0.0.4")
            half.sendall(b"GET /sheet.pdf?kind=whole HTTP/1.1\r\nHost: ")
            time.sleep(1)
            start = time.monotonic()
            server.process.send_signal(sig)
            code = server.process.wait(timeout=10)
            took = time.monotonic() - start
            dripper.stop()
            idle.close()
            half.close()
            print(f"  {signal.Signals(sig).name}: ended in {took:.2f} s, status {code}")
            assert took < 1.0 and code == status, f"{took:.2f} s, status {code}"
        finally:
            server.stop()


def case_heavy_beside_light():
    """Four laptops looping the heaviest sheets (two connections each) never starve a
    fifth's one sheet or preview, and a heavy request whose client left is not made."""
    with Server() as server:
        done = threading.Event()
        heavy_times = []
        errors = []

        def loop(source, first_seed):
            seed = first_seed
            while not done.is_set():
                try:
                    status, _, took = fetch(server, HEAVY + str(seed), source, timeout=30)
                    if status == 200:
                        heavy_times.append(took)
                except Exception as error:  # noqa: BLE001 (a stop mid-request)
                    errors.append(error)
                seed += 1

        loopers = [threading.Thread(target=loop, args=(f"127.0.0.{2 + n // 2}", 1000 * n),
                                    daemon=True) for n in range(8)]
        for looper in loopers:
            looper.start()
        time.sleep(1.5)
        light = []
        try:
            for n in range(6):
                status, _, took = fetch(server, LIGHT if n % 2 else PREVIEW, timeout=30)
                assert status == 200, f"a light request was answered {status}"
                light.append(took)
                time.sleep(0.2)
        finally:
            done.set()
            for looper in loopers:
                looper.join(timeout=40)
        heavy = statistics.median(heavy_times)
        print(f"  heavy sheets: median {heavy * 1000:.0f} ms ({len(heavy_times)} made); "
              f"one sheet or preview beside them: median {statistics.median(light) * 1000:.0f} ms,"
              f" longest {max(light) * 1000:.0f} ms")
        assert max(light) < heavy, "a light request waited longer than a heavy one takes"

        # A heavy request whose client resets: logged as gone, never as answered.
        before = server.log_text().count(b"\n")
        sock = connect(server, "127.0.0.9")
        sock.sendall(request_bytes(server, HEAVY + "99"))
        time.sleep(0.05)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        sock.close()
        deadline = time.monotonic() + 10
        while server.log_text().count(b"\n") == before and time.monotonic() < deadline:
            time.sleep(0.05)
        last = server.log_text().split(b"\n")[-2]
        print(f"  a client that reset: {last.decode(errors='replace')}")
        assert b"sheets&" in last and (b" gone " in last or b" reset " in last), last


def case_a_thousand_connections():
    """1,000 connections at once from one address: each is answered (the sheet, or 503
    with Retry-After), none is reset or left waiting."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
    with Server() as server:
        selector = selectors.DefaultSelector()
        request = request_bytes(server, LIGHT)
        answers = {}
        start = time.monotonic()
        for n in range(1000):
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setblocking(False)
            sock.connect_ex(("127.0.0.1", server.port))
            answers[sock] = b""
            selector.register(sock, selectors.EVENT_WRITE)
        pending = set(answers)
        resets = 0
        while pending and time.monotonic() - start < 30:
            for key, events in selector.select(timeout=1):
                sock = key.fileobj
                try:
                    if events & selectors.EVENT_WRITE:
                        sock.send(request)
                        selector.modify(sock, selectors.EVENT_READ)
                        continue
                    chunk = sock.recv(1 << 16)
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError:
                    resets += 1
                    chunk = b""
                if chunk:
                    answers[sock] += chunk
                else:
                    selector.unregister(sock)
                    pending.discard(sock)
                    sock.close()
        took = time.monotonic() - start
        statuses = [status_of(answer) for answer in answers.values()]
        made = statuses.count(200)
        busy = sum(1 for answer in answers.values()
                   if status_of(answer) == 503 and b"Retry-After: 1" in answer)
        print(f"  {made} sheets, {busy} told 503 with Retry-After, {resets} resets, "
              f"{len(pending)} unanswered, in {took:.1f} s")
        for sock in pending:
            sock.close()
        assert made + busy == 1000, f"{1000 - made - busy} connections had no answer"
        assert made > 0


def case_protocol():
    """Pipelined requests answered in order; two Host headers refused; a query that cannot
    be read whole refused, and a repeat refused even when it repeats the same value."""
    with Server() as server:
        check = "/check?kind=whole&operation=add&count="
        with connect(server) as sock:
            sock.sendall(b"".join(request_bytes(server, path, close=False)
                                  for path in (f"{check}12", "/nowhere", f"{check}5"))
                         + request_bytes(server, "/style.css"))
            answer = read_all(sock, time.monotonic() + 5)
        statuses = [int(s) for s in re.findall(rb"HTTP/1\.1 (\d{3})", answer)]
        print(f"  four pipelined requests: {statuses}")
        assert statuses == [200, 404, 200, 200]
        assert answer.index(b'"ok":true') < answer.index(b"Nothing here") < answer.index(
            b'"ok":false')
        two = (f"GET / HTTP/1.1\r\nHost: {server.host()}\r\nHost: {server.host()}\r\n"
               "Connection: close\r\n\r\n").encode()
        with connect(server) as sock:
            sock.sendall(two)
            assert status_of(read_all(sock, time.monotonic() + 5)) == 400
        base = "/sheet.pdf?kind=whole&operation=add&"
        for query in ("count=12%00junk&seed=1", "count=99=12&seed=1", "seed=1&seed=1",
                      "count=12&seed=1%", "count=%zz&seed=1"):
            status, answer, _ = fetch(server, base + query)
            print(f"  {query}: {status} {body_of(answer).decode().strip()!r}")
            assert status == 400, query


CASES = {name[5:]: case for name, case in globals().items() if name.startswith("case_")}


def main():
    chosen = sys.argv[2:] or list(CASES)
    failed = []
    for name in chosen:
        start = time.monotonic()
        print(f"{name}: {CASES[name].__doc__.split(chr(10))[0]}", flush=True)
        try:
            CASES[name]()
            print(f"  passed in {time.monotonic() - start:.1f} s", flush=True)
        except Exception as error:  # noqa: BLE001 (each case reports its own failure)
            failed.append(name)
            print(f"  FAILED: {type(error).__name__}: {error}"[:2000], flush=True)
    print(f"{len(chosen) - len(failed)} of {len(chosen)} cases passed"
          + (f"; failed: {', '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
