#!/usr/bin/env python3
"""Measures the story curve with the battle's autoplay and prints the tables of docs/balance.md.

Usage: tools/content/measure.py [--game build/bin/meadow-archer] [--seeds 8] [--players 4]
Runs headless battles four at a time in a scratch folder; takes a minute or two.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGES = 30


def battle(game, stage, seed, save_dir):
    """One autoplayed battle; the stage's battle record from the run report, or None."""
    report = os.path.join(save_dir, f"r_{stage}_{seed}.json")
    subprocess.run([game, "--headless", "--fast", "--start", f"stage:{stage}", "--autoplay",
                    "--seed", str(seed), "--save-dir", save_dir, "--report", report,
                    "--frames", "60000"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        runs = json.load(open(report)).get("battles", [])
    except (OSError, ValueError):
        return None
    runs = [b for b in runs if b.get("stage_id") == stage]
    return runs[0] if runs else None


def new_player(game, work, stage, seed):
    d = os.path.join(work, f"new_{stage}_{seed}")
    os.makedirs(d)
    return battle(game, stage, seed, d)


def campaign(game, work, player):
    """One player through the story: up to three tries a stage, one save for the whole run."""
    d = os.path.join(work, f"player_{player}")
    os.makedirs(d)
    out = []
    for stage in range(STAGES):
        tries, cleared = 0, False
        for t in range(1, 4):
            tries += 1
            b = battle(game, stage, player * 1000 + stage * 10 + t, d)
            if b and b["result"] == "cleared":
                cleared = True
                break
        out.append((cleared, tries))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "bin", "meadow-archer"))
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--players", type=int, default=4)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="meadow_balance_")
    try:
        with ThreadPoolExecutor(4) as pool:
            jobs = {(s, k): pool.submit(new_player, args.game, work, s, k)
                    for s in range(STAGES) for k in range(1, args.seeds + 1)}
            players = [pool.submit(campaign, args.game, work, p)
                       for p in range(1, args.players + 1)]
            print("| stage | win rate | typical score | hit points left | kills | hits / shots |")
            print("|---|---|---|---|---|---|")
            for s in range(STAGES):
                rows = [jobs[(s, k)].result() for k in range(1, args.seeds + 1)]
                rows = [r for r in rows if r]
                if not rows:
                    print(f"| {s} | no result | | | | |")
                    continue
                wins = sum(1 for r in rows if r["result"] == "cleared")
                med = lambda key: statistics.median(r[key] for r in rows)  # noqa: E731
                print(f"| {s} | {wins}/{len(rows)} | {med('score'):.0f} | {med('hp_left'):.0f} | "
                      f"{med('kills'):.0f} | {sum(r['hits'] for r in rows)}/"
                      f"{sum(r['shots'] for r in rows)} |")
            runs = [p.result() for p in players]
            print()
            print(f"| stage | cleared by (of {args.players} players) | tries |")
            print("|---|---|---|")
            for s in range(STAGES):
                print(f"| {s} | {sum(1 for r in runs if r[s][0])} | {sum(r[s][1] for r in runs)} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
