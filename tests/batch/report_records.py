#!/usr/bin/env python3
"""Reads a batch report back as CSV and as JSON, each by its own standard module, and prints
the records, which must be the same in both, one a line, their fields separated by tabs."""
import csv
import json
import sys

COLUMNS = ["image", "volume_label", "files_listed", "names_printed", "labels",
           "names_left_off", "refusal"]


def from_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        reader = csv.DictReader(file, strict=True)
        if reader.fieldnames != COLUMNS:
            sys.exit(f"CSV columns {reader.fieldnames}")
        return [{
            "image": row["image"],
            "volume_label": row["volume_label"],
            "files_listed": int(row["files_listed"]) if row["files_listed"] else None,
            "names_printed": int(row["names_printed"]),
            "labels": int(row["labels"]),
            "names_left_off": row["names_left_off"].split(" ") if row["names_left_off"] else [],
            "refusal": row["refusal"] or None,
        } for row in reader]


def from_json(path):
    with open(path, encoding="utf-8") as file:
        records = json.load(file)
    for record in records:
        if list(record) != COLUMNS:
            sys.exit(f"JSON keys {list(record)}")
    return records


csv_records = from_csv(sys.argv[1])
json_records = from_json(sys.argv[2])
if csv_records != json_records:
    sys.exit(f"CSV {csv_records}\nJSON {json_records}")
for record in json_records:
    fields = [str(record[column]) if record[column] is not None else "-"
              for column in COLUMNS if column != "names_left_off"]
    print("\t".join(fields + record["names_left_off"]))
