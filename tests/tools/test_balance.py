#!/usr/bin/python3
"""The balance report on a small recorded run (fixtures/balance): seed 1 reached stage 2
from an empty save; seed 2 was stopped at 300 game seconds, in stage 1, and the last line
of its sample is cut in half as by a run killed while writing. The dumps keep only the
parts the report reads (frame, time, events, stage, gold, dia) and the logs their last
lines."""

import importlib.machinery
import json
import math
import shutil
import tempfile
import types
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURE = HERE / "fixtures" / "balance"
TOOL = HERE.parent.parent / "tools" / "balance"

# The tool is a script without a suffix: loaded by hand as a module.
balance = types.ModuleType("balance")
balance.__file__ = str(TOOL)
importlib.machinery.SourceFileLoader("balance", str(TOOL)).exec_module(balance)


def analytics(seed):
    path = FIXTURE / "runs" / f"seed{seed}" / "save" / "analytics.jsonl"
    return [json.loads(line) for line in path.read_text().splitlines() if line.strip()]


class RecordedRun(unittest.TestCase):
    def setUp(self):
        self.runs = balance.load_runs(FIXTURE)

    def test_stages_are_timed_by_the_dumps_clear_events(self):
        run = self.runs[0]
        self.assertEqual((run.seed, run.rc, run.failure), (1, 0, ""))
        self.assertEqual([r["stage"] for r in run.rows], [0, 1], "stage 2 was not played")
        # The clears of stages 0 and 1, from the dump's events.
        self.assertAlmostEqual(run.rows[0]["minutes"], 13227 / 3600)
        self.assertAlmostEqual(run.rows[1]["minutes"], (37520 - 13227) / 3600)
        self.assertAlmostEqual(run.rows[1]["start_min"], 13227 / 3600)

    def test_levels_bought_are_counted_per_stage_from_the_analytics_file(self):
        run = self.runs[0]
        expected, stage = {}, None
        for e in analytics(1):
            m = e.get("map", {})
            if "map_in" in m:
                stage = int(m["map_in"])
            elif e["event"] == "self_upgrad":
                key = {"power": "power_bought", "weight": "bag_bought",
                       "moving": "moving_bought"}[next(iter(m))]
                expected.setdefault((stage, key), 0)
                expected[(stage, key)] += 1
        self.assertTrue(expected)
        for (st, key), n in expected.items():
            self.assertEqual(run.rows[st][key], n, (st, key))

    def test_gold_per_stage_adds_up_to_the_runs_totals(self):
        run = self.runs[0]
        last = run.samples[-1]
        self.assertAlmostEqual(sum(r["gold_earned"] for r in run.rows), last["earned"],
                               delta=1e-9 * last["earned"])
        self.assertAlmostEqual(sum(r["gold_spent"] for r in run.rows), last["spent"],
                               delta=1e-9 * last["spent"])
        for r in run.rows:
            self.assertGreater(r["gold_earned"], 0)
            self.assertGreater(r["veins"], 0)
            self.assertTrue(math.isfinite(r["affordability"]))
            self.assertEqual(r["stalls"], 0)

    def test_a_run_cut_short_keeps_its_unfinished_stage_and_says_why(self):
        run = self.runs[1]
        self.assertEqual((run.seed, run.rc), (2, 1))
        self.assertIn("stage 2 not reached", run.failure)
        lines = (FIXTURE / "runs" / "seed2" / "sample.jsonl").read_text().splitlines()
        self.assertEqual(len(run.samples), len(lines) - 1, "the cut line is left out")
        self.assertEqual([r["stage"] for r in run.rows], [0, 1])
        self.assertTrue(math.isnan(run.rows[1]["minutes"]))
        self.assertFalse(run.rows[1]["cleared"])

    def test_a_broken_line_inside_a_sample_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "sample.jsonl"
            path.write_text('{"frame": 1}\n{"fra\n{"frame": 3}\n')
            with self.assertRaises(ValueError):
                balance.read_samples(path)


class Checks(unittest.TestCase):
    def test_a_wall_is_a_stage_taking_more_than_twice_its_neighbours(self):
        cases = [
            ([3, 8, 3], [1]),
            ([3, 6, 3], []),  # twice is not more than twice
            ([4, 3, 12, 5], [2]),
            ([10, 4], [0]),  # an end has one neighbour
            ([3, math.nan, 9, 3], [2]),  # a stage not cleared is no neighbour
            ([5], []),
        ]
        for minutes, walls in cases:
            self.assertEqual(balance.walls(minutes), walls, minutes)

    def test_numbers_out_of_the_finite_range_are_found(self):
        samples = [{"frame": 1, "gold": "NaN", "dia": 3}, {"frame": 2, "gold": 1e301},
                   {"frame": 3, "cheapest": "-Infinity", "goal": "mine"}]
        run = type("R", (), {"seed": 7, "samples": [
            {k: balance.number(v) for k, v in s.items()} for s in samples], "dump": None})
        found = [(where, key) for _, where, key, _ in balance.out_of_range([run])]
        self.assertEqual(found, [("frame 1", "gold"), ("frame 2", "gold"),
                                 ("frame 3", "cheapest")])


class Report(unittest.TestCase):
    def test_the_folder_has_the_csvs_the_plots_and_a_page_that_flags_what_is_wrong(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp)
            shutil.copytree(FIXTURE / "runs", out / "runs")
            # A NaN where the gold should be, in one sample of seed 1.
            sample = out / "runs" / "seed1" / "sample.jsonl"
            lines = sample.read_text().splitlines()
            broken = json.loads(lines[5])
            broken["gold"] = "NaN"
            lines[5] = json.dumps(broken)
            sample.write_text("\n".join(lines) + "\n")

            runs = balance.load_runs(out)
            findings = balance.write_report(runs, out, until_stage=2)
            for name in ("run_seed1.csv", "run_seed2.csv", "series_seed1.csv", "stages.csv",
                         "stage_minutes.png", "stage_minutes_small.png", "gold.png",
                         "levels.png", "diamonds.png", "wall.png", "report.md"):
                self.assertGreater((out / name).stat().st_size, 0, name)
                if name.endswith(".png"):
                    self.assertEqual((out / name).read_bytes()[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(findings["failed"], [2])
            self.assertEqual([(k, math.isnan(v)) for _, _, k, v in findings["out_of_range"]],
                             [("gold", True)])
            page = (out / "report.md").read_text()
            for png in ("stage_minutes", "gold", "levels", "diamonds", "wall"):
                self.assertIn(f"]({png}.png)", page)
            self.assertIn("1 numbers out of the finite range", page)
            self.assertIn("Seed 2 failed: mine: stage 2 not reached", page)

            stages = (out / "stages.csv").read_text().splitlines()
            self.assertEqual(stages[0].split(",")[:4], ["stage", "runs", "cleared",
                                                        "minutes_mean"])
            self.assertEqual([line.split(",")[:3] for line in stages[1:]],
                             [["0", "2", "2"], ["1", "2", "1"]])


if __name__ == "__main__":
    unittest.main()
