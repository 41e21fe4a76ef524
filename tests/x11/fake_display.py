"""An X display on TCP that is no X server: it accepts every connection and then either never
answers (mute) or answers with bytes that are not X (garbage), keeping the connection open.
Prints the display's name once it listens, then serves until killed.
    fake_display.py mute|garbage"""
import random
import socket
import sys
import threading
import time

mode = sys.argv[1]
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
# Display n listens on port 6000 + n; above the displays real servers take, and the vacant
# ones the checks name, which X clients also try on TCP.
for number in range(1200, 1300):
    try:
        listener.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
else:
    sys.exit("no free display port")
listener.listen(8)
print(f"127.0.0.1:{number}", flush=True)

# Seeded, so each run sends the same bytes.
garbage = random.Random(27).randbytes(1 << 16)


def serve(connection):
    if mode == "garbage":
        connection.recv(4096)
        try:
            connection.sendall(garbage)
        except OSError:
            return
    while True:
        time.sleep(60)


while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
