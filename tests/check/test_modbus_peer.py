"""sw58302-tool check against a converter we did not write: pymodbus (modbus_peer.py).

    /usr/bin/python3 test_modbus_peer.py PATH/TO/sw58302-tool [unittest options]

Runs the check over Modbus TCP on 127.0.0.1 and over Modbus RTU through a socat pty pair, and
compares the tool's JSON with the registers and exceptions that modbus_peer.py documents.
Skips when this Python cannot import pymodbus's server or socat is missing.
"""

import ctypes
import json
import os
import selectors
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "modbus_peer.py")
TOOL = None  # set from the command line

try:
    import pymodbus.server.async_io  # noqa: F401  (the peer needs it; serial_asyncio too)
    PYMODBUS_MISSING = None
except ImportError as error:
    PYMODBUS_MISSING = (f"{sys.executable} cannot import pymodbus's server ({error}); "
                        "install python3-pymodbus and python3-serial-asyncio")

SOCAT = shutil.which("socat")

# Every wait of this test ends after this long.
START_LIMIT_S = 10
TOOL_LIMIT_S = 15


def par_gen(device_type, port0, port1):
    """ParGen.xml as the tool's 'set' writes it: master port 115200 8N1, time-out 300 ms."""

    def devices(name, ids):
        if not ids:
            return f"<{name}/>"
        return f"<{name}>" + "".join(f"<Device>{i}</Device>" for i in ids) + f"</{name}>"

    return (
        f"<Par_Gen><Device_Type_Type>{device_type}</Device_Type_Type>"
        "<Port_1_Baud>7</Port_1_Baud><Port_1_Par>0</Port_1_Par><Port_1_StopBits>0</Port_1_StopBits>"
        + devices("Port_1_Devices", port1)
        + "<Port_0_Baud>7</Port_0_Baud><Port_0_Par>0</Port_0_Par><Port_0_StopBits>0</Port_0_StopBits>"
        + devices("Port_0_Devices", port0)
        + "<Port_Master_Serial>0</Port_Master_Serial><Port_Master_Baud>7</Port_Master_Baud>"
        "<Port_Master_Par>0</Port_Master_Par><Port_Master_StopBits>0</Port_Master_StopBits>"
        "<Port_Master_TO>300</Port_Master_TO>"
        "<Ethernet_IP1>127</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3>"
        "<Ethernet_IP4>1</Ethernet_IP4><Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>0</Ethernet_SM2>"
        "<Ethernet_SM3>0</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4><Ethernet_GAT1>127</Ethernet_GAT1>"
        "<Ethernet_GAT2>0</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>254</Ethernet_GAT4>"
        "<Ethernet_EN_GAT>0</Ethernet_EN_GAT></Par_Gen><!--SW_VERSION = 2.100-->"
    ).encode("ascii")


def die_with_us():
    """Runs in every child before it starts, so that the child is killed when this test ends in
    any way, also when ctest kills it on its time-out."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def stop_process(process):
    """Ends a process we started: politely, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


class Peer:
    """modbus_peer.py running as a child; its first line of stdout is kept in 'first_line'."""

    def __init__(self, *arguments):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([sys.executable, PEER, *arguments], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self.log,
                                        preexec_fn=die_with_us)
        try:
            self.first_line = self._read_line()
        except Exception:
            self.close()
            raise

    def _read_line(self):
        with selectors.DefaultSelector() as selector:
            selector.register(self.process.stdout, selectors.EVENT_READ)
            if not selector.select(START_LIMIT_S):
                raise RuntimeError("the pymodbus peer did not start in time:\n" + self.messages())
        line = self.process.stdout.readline().decode().strip()
        if not line:
            raise RuntimeError("the pymodbus peer ended at once:\n" + self.messages())
        return line

    def messages(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-3000:]

    def close(self):
        # Closing its stdin asks the peer to end.
        self.process.stdin.close()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            stop_process(self.process)
        self.process.stdout.close()
        self.log.close()


class PtyPair:
    """Two linked pseudo-terminals, like a serial cable between two ports."""

    def __init__(self, folder):
        self.converter = os.path.join(folder, "converter")
        self.device = os.path.join(folder, "device")
        self.process = subprocess.Popen(
            [SOCAT, f"pty,raw,echo=0,link={self.converter}", f"pty,raw,echo=0,link={self.device}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_us)
        deadline = time.monotonic() + START_LIMIT_S
        while not (os.path.exists(self.converter) and os.path.exists(self.device)):
            if time.monotonic() > deadline or self.process.poll() is not None:
                stop_process(self.process)
                raise RuntimeError("socat did not make the pty pair")
            time.sleep(0.05)

    def close(self):
        stop_process(self.process)


# What the tool says per device, by outcome.
EXCEPTION_NAMES = {
    2: "Illegal Data Address",
    4: "Server Device Failure",
    11: "Gateway Target Device Failed to Respond",
}


def answered(*values):
    return {"result": "answered", "answered": True, "values": list(values),
            "text": "Answered: " + ", ".join(str(v) for v in values)}


def exception(code):
    return {"result": "exception", "answered": True, "exception": code,
            "text": "Exception: " + EXCEPTION_NAMES[code]}


def gateway_exception(code):
    return {"result": "gateway-exception", "answered": False, "exception": code,
            "text": "Exception: " + EXCEPTION_NAMES[code]}


NO_ANSWER = {"result": "no-answer", "answered": False, "text": "No answer within the time-out"}

ABSENT = "(no such key)"


@dataclass
class Case:
    name: str
    function: int
    address: int
    count: int
    port0: list  # (unit, expected) on slave port 0 ("RS485 0"), then slave port 1 ("RS485 1")
    port1: list
    answered: int
    exit_status: int


# The units and their registers are those of modbus_peer.py: holding register a of unit u holds
# u * 100 + a, input register a holds 40000 + u * 100 + a (above 32767, so a value taken as signed
# shows); unit 5 has registers 0 and 1 only, unit 4 fails, unit 11 is answered for by the gateway,
# units 9 and 200 do not exist.
CASES = [
    Case("holding registers, every device answers", 3, 0, 2,
         [(1, answered(100, 101)), (5, answered(500, 501))],
         [(17, answered(1700, 1701)), (4, exception(4)), (247, answered(24700, 24701))],
         answered=5, exit_status=0),
    Case("input registers one past the short device, silent and gateway units", 4, 1, 2,
         [(1, answered(40101, 40102)), (9, NO_ANSWER), (5, exception(2))],
         [(11, gateway_exception(11)), (247, answered(64701, 64702))],
         answered=3, exit_status=1),
    Case("holding registers up to the end of the table", 3, 98, 2,
         [(200, NO_ANSWER), (17, answered(1798, 1799))],
         [(5, exception(2)), (247, answered(24798, 24799))],
         answered=3, exit_status=1),
    Case("a whole table in one request", 3, 0, 100,
         [(247, answered(*range(24700, 24800)))], [(5, exception(2))],
         answered=2, exit_status=0),
]


class CheckAgainstPymodbus:
    """The cases, over the way a subclass sets up (mixed into unittest.TestCase)."""

    device_type = None  # of the configuration
    way_arguments = None  # --tcp ... or --serial ...
    expected_way = None  # the JSON's top keys for the way

    def run_check(self, case):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "ParGen.xml"), "wb") as file:
                file.write(par_gen(self.device_type, [u for u, _ in case.port0], [u for u, _ in case.port1]))
            command = [TOOL, "check", folder, *self.way_arguments, "--function", str(case.function),
                       "--address", str(case.address), "--count", str(case.count), "--timeout", "300",
                       "--json"]
            environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            run = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                                 timeout=TOOL_LIMIT_S, env=environment, preexec_fn=die_with_us)
        try:
            report = json.loads(run.stdout)
        except ValueError:
            self.fail(f"no JSON from the tool (exit {run.returncode}):\n{run.stdout!r}\n{run.stderr!r}")
        return run.returncode, report

    def test_cases(self):
        for case in CASES:
            with self.subTest(case.name):
                status, report = self.run_check(case)
                context = json.dumps(report, indent=1) + "\npymodbus said:\n" + self.peer.messages()
                top = {key: report.get(key, ABSENT) for key in
                       (*self.expected_way, "function", "address", "count", "timeout_ms",
                        "answered", "checked", "stopped")}
                self.assertEqual(top, {**self.expected_way, "function": case.function,
                                       "address": case.address, "count": case.count, "timeout_ms": 300,
                                       "answered": case.answered,
                                       "checked": len(case.port0) + len(case.port1), "stopped": False},
                                 context)
                targets = [("RS485 0", unit, expected) for unit, expected in case.port0]
                targets += [("RS485 1", unit, expected) for unit, expected in case.port1]
                self.assertEqual(len(report["devices"]), len(targets), context)
                for device, target in zip(report["devices"], targets):
                    self.check_device(device, *target, context)
                self.assertEqual(status, case.exit_status, context)

    def check_device(self, device, port, unit, expected, context):
        shown = {key: device.get(key, ABSENT) for key in
                 ("port", "id", "entry", "result", "answered", "text", "values", "exception")}
        want = {"port": port, "id": unit, "entry": str(unit), "values": ABSENT, "exception": ABSENT,
                **expected}
        self.assertEqual(shown, want, context)
        # A round trip is timed only when something came back.
        if expected is NO_ANSWER:
            self.assertIsNone(device["time_ms"], context)
        else:
            self.assertIsInstance(device["time_ms"], (int, float), context)


@unittest.skipIf(PYMODBUS_MISSING, PYMODBUS_MISSING)
class OverTcp(CheckAgainstPymodbus, unittest.TestCase):
    device_type = 1  # with an Ethernet port

    @classmethod
    def setUpClass(cls):
        cls.peer = Peer("tcp")
        cls.addClassCleanup(cls.peer.close)
        port = int(cls.peer.first_line)
        cls.way_arguments = ["--tcp", f"127.0.0.1:{port}"]
        cls.expected_way = {"way": "tcp", "host": "127.0.0.1", "port": port}


@unittest.skipIf(PYMODBUS_MISSING, PYMODBUS_MISSING)
@unittest.skipIf(SOCAT is None, "socat is needed for the serial line")
class OverRtu(CheckAgainstPymodbus, unittest.TestCase):
    device_type = 0  # serial ports only

    @classmethod
    def setUpClass(cls):
        folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(folder.cleanup)
        pair = PtyPair(folder.name)
        cls.addClassCleanup(pair.close)
        cls.peer = Peer("rtu", pair.device)
        cls.addClassCleanup(cls.peer.close)
        cls.way_arguments = ["--serial", pair.converter]
        cls.expected_way = {"way": "rtu", "serial_port": pair.converter, "baud_rate": 115200}


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit(f"usage: {sys.argv[0]} PATH/TO/sw58302-tool [unittest options]")
    TOOL = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]])
