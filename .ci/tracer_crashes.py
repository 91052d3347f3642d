#!/usr/bin/env python3
"""Exits 0 when every failed test of a ctest JUnit file failed only because LeakSanitizer's own
tracer crashed at the process's exit, listing them; 1 when any other failure is there.

LeakSanitizer stops all threads of a process at its exit to look for leaks. Now and then its
tracer crashes doing so ("LeakSanitizer has encountered a fatal error"): the test itself passed,
and no leak check was made, so such a test is worth running again. A test that reported a leak,
an address or undefined-behaviour error, or a failed expectation is never one of them."""
import sys
import xml.etree.ElementTree as ET

TRACER_CRASH = "LeakSanitizer has encountered a fatal error"
REAL_FAILURES = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected", "runtime error:",
                 "[  FAILED  ]", "***Timeout")


def main(path):
    failed = [case for case in ET.parse(path).getroot().iter("testcase")
              if case.get("status") == "fail"]
    if not failed:
        return 1
    for case in failed:
        output = case.findtext("system-out") or ""
        if TRACER_CRASH not in output or any(sign in output for sign in REAL_FAILURES):
            return 1
    for case in failed:
        print(f"{case.get('name')}: LeakSanitizer's tracer crashed at exit; run again")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
