#!/usr/bin/env python3
"""Reads a batch report back as CSV and as JSON, each by its own standard module, and prints
the records, which must be the same in both, one a line, their fields separated by tabs."""
import csv
import json
import sys

COLUMNS = ["image", "volume_label", "files_listed", "names_printed", "labels",
           "names_left_off", "refusal"]


def as_csv(value):
    """A JSON value as the CSV form writes it: lists one item a line."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, list):
        return "\n".join(as_item(item) for item in value)
    return str(value)


def as_item(item):
    if isinstance(item, dict) and "page" in item:
        return f"{item['page']}:{item['place']}"
    if isinstance(item, dict):
        return item["path"] + ("/" if item["type"] == "folder" else "")
    return str(item)


def from_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file, strict=True))


def from_json(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


csv_records = from_csv(sys.argv[1])
json_records = from_json(sys.argv[2])
if len(csv_records) != len(json_records):
    sys.exit(f"{len(csv_records)} CSV records, {len(json_records)} JSON records")
for row, record in zip(csv_records, json_records):
    if list(row) != list(record) or list(record)[:len(COLUMNS)] != COLUMNS:
        sys.exit(f"CSV columns {list(row)}\nJSON keys {list(record)}")
    for key, value in record.items():
        if row[key] != as_csv(value):
            sys.exit(f"{key}: CSV {row[key]!r}, JSON {value!r}")
for record in json_records:
    fields = [str(record[column]) if record[column] is not None else "-"
              for column in COLUMNS if column != "names_left_off"]
    print("\t".join(fields + record["names_left_off"]))
