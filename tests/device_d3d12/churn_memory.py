"""Runs a device demo's churn picture for a short and a long run and compares their peak resident
memory: what each frame makes and frees must not pile up.
    churn_memory.py DEMO SHORT_FRAMES LONG_FRAMES TOLERANCE
"""
import resource
import subprocess
import sys


def peak_kib(demo, frames):
    """The peak resident memory of one run, in KiB (the run must end with status 0)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    run = subprocess.run([demo, "--picture", "churn", "--size", "64x64", "--frames", str(frames)],
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit(f"{demo} --frames {frames}: status {run.returncode}\n{run.stdout}{run.stderr}")
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    # RUSAGE_CHILDREN gives the largest child so far: the long run comes second.
    return max(after, before)


demo, short, long_, tolerance = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
short_peak = peak_kib(demo, short)
long_peak = peak_kib(demo, long_)
print(f"peak resident memory: {short_peak} KiB after {short} frames, {long_peak} KiB after {long_}")
if long_peak > short_peak * (1 + tolerance):
    sys.exit(f"the long run took more than {tolerance:.0%} more memory")
