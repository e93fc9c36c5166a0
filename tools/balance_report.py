#!/usr/bin/python3
"""The balance report: the autoplay win matrix (tools/autoplay_matrix.sh) run at several upgrade
plans, written as a markdown table and a PNG plot of the win rate and the lives lost per level, so
the recommendation table (data/ZQV_RecommendFire_Data.json) can be checked against play.

    tools/balance_report.py ZQV [--out DIR] [--plans none,recommended,max] [--jobs N] [--seed S]

Writes DIR/balance.md and DIR/balance.png (DIR defaults to balance-report). The plot needs
matplotlib (Debian's python3-matplotlib, `make balance` installs it)."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

LINE = re.compile(r"autoplay: (won|lost|running) level (\d) character (\d) upgrades (\w+): frames (\d+), "
                  r"lives lost (\d+), coins (\d+)(?:, last death at frame (\d+))?(?:, (.*))?")


def run_plan(zqv, plan, jobs, seed):
    with tempfile.NamedTemporaryFile("r", suffix=".txt") as out:
        matrix = os.path.join(os.path.dirname(os.path.abspath(__file__)), "autoplay_matrix.sh")
        done = subprocess.run([matrix, zqv, "--upgrades", plan, "--jobs", str(jobs), "--seed", str(seed),
                               "--out", out.name], stdout=subprocess.PIPE, universal_newlines=True)
        wall = re.search(r"in (\d+) s wall time", done.stdout)
        cells = {}
        for line in out.read().splitlines():
            m = LINE.match(line)
            if m:
                cells[(int(m.group(2)), int(m.group(3)))] = {
                    "won": m.group(1) == "won", "frames": int(m.group(5)), "lives": int(m.group(6)),
                    "coins": int(m.group(7)), "death": m.group(8), "reason": m.group(9)}
        return cells, int(wall.group(1)) if wall else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("zqv")
    parser.add_argument("--out", default="balance-report")
    parser.add_argument("--plans", default="none,recommended,max")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    plans = args.plans.split(",")
    os.makedirs(args.out, exist_ok=True)

    results = {}
    for plan in plans:
        cells, wall = run_plan(args.zqv, plan, args.jobs, args.seed)
        results[plan] = cells
        print("%s: %d of 24 won (%s s)" % (plan, sum(c["won"] for c in cells.values()), wall))

    md = ["# Autoplay balance report", "",
          "Each cell: an autoplayed battle (seed %d); W won, L lost, then the lives lost." % args.seed, ""]
    for plan in plans:
        md += ["## Upgrades: %s" % plan, "", "| level | character 1 | character 2 | character 3 | character 4 | win rate |",
               "|---|---|---|---|---|---|"]
        for level in range(1, 7):
            row = []
            wins = 0
            for character in range(1, 5):
                c = results[plan].get((level, character))
                if not c:
                    row.append("?")
                    continue
                wins += c["won"]
                text = ("W" if c["won"] else "L") + " %d" % c["lives"]
                if not c["won"] and c["reason"]:
                    text += " (%s)" % c["reason"]
                elif not c["won"] and c["death"]:
                    text += " (death at %s)" % c["death"]
                row.append(text)
            md.append("| %d | %s | %d %% |" % (level, " | ".join(row), round(100 * wins / 4)))
        md.append("")
    with open(os.path.join(args.out, "balance.md"), "w") as f:
        f.write("\n".join(md))

    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance_report: matplotlib is missing (python3-matplotlib): only the table was written", file=sys.stderr)
        return 1
    levels = list(range(1, 7))
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 7), sharex=True)
    width = 0.8 / len(plans)
    for i, plan in enumerate(plans):
        rate = [100 * sum(results[plan].get((l, c), {"won": False})["won"] for c in range(1, 5)) / 4 for l in levels]
        lives = [sum(results[plan].get((l, c), {"lives": 0})["lives"] for c in range(1, 5)) / 4 for l in levels]
        xs = [l - 0.4 + width * (i + 0.5) for l in levels]
        top.bar(xs, rate, width, label=plan)
        bottom.bar(xs, lives, width, label=plan)
    top.set_ylabel("win rate (%)")
    top.set_ylim(0, 105)
    top.legend()
    top.set_title("Autoplayed battles by level and upgrade plan (4 characters each)")
    bottom.set_ylabel("lives lost (mean)")
    bottom.set_xlabel("level")
    bottom.set_xticks(levels)
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "balance.png"), dpi=100)
    print("balance_report: wrote %s and %s" % (os.path.join(args.out, "balance.md"), os.path.join(args.out, "balance.png")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
