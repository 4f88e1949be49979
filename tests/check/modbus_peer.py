"""A converter with devices behind it, made of pymodbus, for the device check's tests.

    modbus_peer.py tcp             Modbus TCP on 127.0.0.1, on a port the system picks;
                                   prints the port number as the first line of stdout
    modbus_peer.py rtu DEVICE      Modbus RTU on a serial device (e.g. one end of a socat
                                   pty pair); prints "ready" once the device is open

Runs until stdin closes or SIGTERM arrives. Needs python3-pymodbus and python3-serial-asyncio
(Debian's /usr/bin/python3).

The devices, by unit ID:
    1, 17, 247  registers 0 to 99: holding register a holds u * 100 + a,
                input register a holds 40000 + u * 100 + a
    5           only registers 0 and 1 of each kind (same values); reading further is
                exception 2, Illegal Data Address
    4           fails on every read: exception 4, Server Device Failure
    11          stays silent behind the converter: the converter answers exception 11,
                Gateway Target Device Failed to Respond
    any other   nobody there: no answer at all
"""

import asyncio
import os
import signal
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.exceptions import NoSuchSlaveException
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer

FULL_UNITS = (1, 17, 247)
SHORT_UNIT = 5
FAILING_UNIT = 4
GATEWAY_UNIT = 11
REGISTERS = 100
SHORT_REGISTERS = 2


def holding_value(unit, address):
    return unit * 100 + address


def input_value(unit, address):
    return 40000 + unit * 100 + address


def device(unit, registers):
    """A device whose registers start at address 0, as they go over the wire."""
    return ModbusSlaveContext(
        hr=ModbusSequentialDataBlock(0, [holding_value(unit, a) for a in range(registers)]),
        ir=ModbusSequentialDataBlock(0, [input_value(unit, a) for a in range(registers)]),
        zero_mode=True)


class FailingDevice(ModbusSlaveContext):
    """A device that cannot read its registers; pymodbus answers Server Device Failure."""

    def getValues(self, fc_as_hex, address, count=1):
        raise RuntimeError("the device cannot read its registers")


class SilentDevice(ModbusSlaveContext):
    """A device that never answers the converter; pymodbus, as the gateway, answers for it."""

    def validate(self, fc_as_hex, address, count=1):
        raise NoSuchSlaveException("the device behind the converter does not answer")


def converter_context():
    devices = {unit: device(unit, REGISTERS) for unit in FULL_UNITS}
    devices[SHORT_UNIT] = device(SHORT_UNIT, SHORT_REGISTERS)
    devices[FAILING_UNIT] = FailingDevice(zero_mode=True)
    devices[GATEWAY_UNIT] = SilentDevice(zero_mode=True)
    # Units that are not in this map are dropped by pymodbus without a reply.
    return ModbusServerContext(slaves=devices, single=False)


async def serve(way, device_path):
    loop = asyncio.get_running_loop()
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)

    def on_stdin():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.remove_reader(sys.stdin.fileno())
            stop.set()

    loop.add_reader(sys.stdin.fileno(), on_stdin)

    if way == "tcp":
        server = ModbusTcpServer(converter_context(), address=("127.0.0.1", 0))
        task = asyncio.create_task(server.serve_forever())
        await server.serving
        print(server.server.sockets[0].getsockname()[1], flush=True)
    else:
        server = ModbusSerialServer(converter_context(), framer=ModbusRtuFramer,
                                    port=device_path, baudrate=115200)
        await server.start()
        if server.transport is None:
            sys.exit(f"cannot open {device_path}")
        task = None
        print("ready", flush=True)

    await stop.wait()
    await server.shutdown()
    if task is not None:
        task.cancel()


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "tcp":
        asyncio.run(serve("tcp", None))
    elif len(sys.argv) == 3 and sys.argv[1] == "rtu":
        asyncio.run(serve("rtu", sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
