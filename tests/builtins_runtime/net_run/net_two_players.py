#!/usr/bin/env python3
"""Two headless players on 127.0.0.1: the host project runs netserver on a free ephemeral port, the
client project netconnect to it, sends an int, a float array of 5 and a 5,000-byte large transfer,
waits for its send queue and stops. The host logs what it received and stops once it has all three;
the log must hold the values written into the client's script.

    net_two_players.py PLAYER MAKE_PACK
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

INT_VALUE = 1234567
FLOATS = ["0.500", "1.250", "-2.000", "3.750", "100.000"]
LARGE = bytes(97 + i % 26 for i in range(5000))

CLIENT = """int frames;
int r;
int iv;
float fa[5];
char big[5000];
int i;
int k;

void OPEN()
{
    r = netconnect(PORT, "127.0.0.1");
    logs("connect");
    logi(r);
    iv = INT_VALUE;
    netsend("n", "iv", 1);
    fa[0] = 0.5;
    fa[1] = 1.25;
    fa[2] = 0.0 - 2.0;
    fa[3] = 3.75;
    fa[4] = 100.0;
    netsend("fa", "fa", 5);
    k = 0;
    for (i = 0; i < 5000; i++)
    {
        big[i] = 97 + k;
        k = k + 1;
        if (k == 26)
        {
            k = 0;
        }
    }
    netsendlarge(-1, "big", 5000);
    netwait();
}

void LOOP()
{
    frames = frames + 1;
    if (frames == 30)
    {
        stopYUB();
    }
}

void CLOSE()
{
}
"""

HOST = """int got;
float fa[5];
char big[5000];
char line[64];
int size;
int have;
int i;
int sum;

void OPEN()
{
    netserver(PORT);
    logs("hosting");
}

void LOOP()
{
    if (netrecv("n", "got") == 0)
    {
        logs("int");
        logi(got);
        have = have + 1;
    }
    if (netrecv("fa", "fa") == 0)
    {
        logs("floats");
        for (i = 0; i < 5; i++)
        {
            line[0] = 0;
            sprintff(line, fa[i]);
            logs(line);
        }
        have = have + 1;
    }
    size = netgetlargesize();
    if (size > 0)
    {
        netgetlargedata("big", size);
        logs("large");
        logi(size);
        sum = 0;
        for (i = 0; i < size; i++)
        {
            sum = sum + big[i];
        }
        logi(sum);
        for (i = 0; i < 30; i++)
        {
            line[i] = big[i];
        }
        line[30] = 0;
        logs(line);
        have = have + 1;
    }
    if (have == 3)
    {
        stopYUB();
    }
}

void CLOSE()
{
}
"""


def project(root, name, script, make_pack):
    folder = os.path.join(root, name)
    os.makedirs(os.path.join(folder, "data"))
    os.makedirs(os.path.join(folder, "game"))
    with open(os.path.join(folder, "data", "player.conf"), "w") as f:
        f.write("game/main.yub\n\nwindow\n")
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write(script)
    subprocess.run([make_pack, os.path.join(folder, "game", "main.yub"), os.path.join(folder, "script.txt")], check=True)
    return folder


def log_of(folder):
    path = os.path.join(folder, "red3a_log.txt")
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as f:
        return [line.rstrip("\n") for line in f]


def main():
    player, make_pack = sys.argv[1], sys.argv[2]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    with tempfile.TemporaryDirectory() as work:
        host = project(work, "host", HOST.replace("PORT", str(port)), make_pack)
        client = project(work, "client", CLIENT.replace("PORT", str(port)).replace("INT_VALUE", str(INT_VALUE)),
                         make_pack)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work, TMPDIR=work)
        host_run = subprocess.Popen([player], cwd=host, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            deadline = time.time() + 30
            while "hosting" not in log_of(host) and time.time() < deadline and host_run.poll() is None:
                time.sleep(0.05)
            client_run = subprocess.run([player], cwd=client, env=env, timeout=60, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)
            print("--- client (status %d)" % client_run.returncode)
            print(client_run.stdout.decode(errors="replace"))
            client_lines = log_of(client)
            print("\n".join(client_lines))
            host_out, _ = host_run.communicate(timeout=30)
        finally:
            if host_run.poll() is None:
                host_run.kill()
                host_run.wait()
        print("--- host (status %d)" % host_run.returncode)
        print(host_out.decode(errors="replace"))
        lines = log_of(host)
        print("\n".join(lines))
    want = ["hosting", "int", "(%d)" % INT_VALUE, "floats"] + FLOATS
    want += ["large", "(5000)", "(%d)" % sum(LARGE), LARGE[:30].decode()]
    got = [line for line in lines if line in want]
    failed = False
    if host_run.returncode != 0 or client_run.returncode != 0:
        print("FAIL: a player did not end with status 0")
        failed = True
    at = client_lines.index("connect") if "connect" in client_lines else -1
    if at < 0 or client_lines[at + 1:at + 2] != ["(0)"]:
        print("FAIL: netconnect did not answer 0")
        failed = True
    if got != want:
        print("FAIL: the host logged %s, want %s" % (got, want))
        failed = True
    sys.exit(1 if failed else 0)


main()
