#!/usr/bin/env python3
"""usage: tool-crashes.py REPORT.xml

Reads a CTest JUnit report. When every failed test passed and failed only because the leak checker's own tracer died
while it stopped the threads at exit, prints a CTest regular expression that names exactly those tests; otherwise
names the tests that failed in earnest and exits 1."""
import re
import sys
import xml.etree.ElementTree as ET

TRACER_DIED = "LeakSanitizer has encountered a fatal error"
FINDINGS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected", "runtime error:", "ThreadSanitizer",
            "[  FAILED  ]", "Failure")


def main(report):
    crashed, failed = [], []
    for case in ET.parse(report).getroot().iter("testcase"):
        if case.get("status") != "fail":
            continue
        output = "".join(case.itertext())
        if TRACER_DIED in output and "[  PASSED  ]" in output and not any(f in output for f in FINDINGS):
            crashed.append(case.get("name"))
        else:
            failed.append(case.get("name"))
    if failed or not crashed:
        print("failed:", " ".join(failed) or "(no test named)", file=sys.stderr)
        return 1
    print("^(" + "|".join(re.escape(name) for name in crashed) + ")$")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
