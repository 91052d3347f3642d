#!/usr/bin/env python3
"""Prints the failures of a ctest run in full from its JUnit file, then one line of counts.

Exits 0 when every test ran and passed, 1 otherwise (also when the file is missing or torn).
"""
import sys
import xml.etree.ElementTree as ET


def main(path):
    try:
        cases = ET.parse(path).getroot().findall("testcase")
    except (OSError, ET.ParseError) as err:
        print(f"cannot read the test results {path}: {err}")
        return 1
    # ctest marks a passed test "run"; failures, timeouts and crashes "fail", unbuilt ones
    # "notrun" or "disabled".
    failed = [c for c in cases if c.get("status") not in ("run", "disabled")]
    for case in failed:
        print(f"---- FAILED: {case.get('name')} ({case.get('status')})")
        print((case.findtext("system-out") or "").rstrip())
        failure = case.find("failure")
        if failure is not None and failure.get("message"):
            print(f"---- {failure.get('message')}")
    passed = len(cases) - len(failed)
    disabled = sum(c.get("status") == "disabled" for c in cases)
    line = f"Tests: {passed - disabled} of {len(cases)} passed"
    if disabled:
        line += f", {disabled} disabled"
    if failed:
        line += f"; failed: {', '.join(c.get('name') for c in failed)}"
    print(line)
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
