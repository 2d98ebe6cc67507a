#!/usr/bin/env python3
"""Compares the files a batch's XML report holds for each image with what Sleuth Kit's fiwalk
reports of the same image: the same files and folders, each with the same name, kind, size and
time; and for each file, the bytes fiwalk says it holds must have fiwalk's MD5 and SHA-1 and the
report's SHA-256. Prints the count of files compared; exits 1 at the first difference."""
import hashlib
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DFXML = "{http://www.forensicswiki.org/wiki/Category:Digital_Forensics_XML}"
OWN = "{urn:kestovar:catalogue:1}"


def text(element, name):
    found = element.find(DFXML + name)
    return found.text if found is not None else None


def digest(element, kind):
    for found in element.findall(DFXML + "hashdigest"):
        if found.get("type") == kind:
            return found.text
    return None


def fiwalk_files(image):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "fiwalk.xml")
        subprocess.run(["fiwalk", "-X", out, image], check=True, env={**os.environ, "TZ": "UTC"},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        root = ET.parse(out).getroot()
    files = {}
    for element in root.iter(DFXML + "fileobject"):
        name = text(element, "filename")
        last = name.rsplit("/", 1)[-1]
        # Its own entries: the FAT's tables, orphans, the label, a folder's "." and "..".
        if (name.startswith("$") or "(Volume Label Entry)" in name or last in (".", "..")
                or text(element, "alloc") != "1"):
            continue
        runs = [(int(run.get("img_offset")), int(run.get("len")))
                for run in element.iter(DFXML + "byte_run")]
        files[name] = {"kind": text(element, "name_type"), "size": text(element, "filesize"),
                       "mtime": text(element, "mtime"), "md5": digest(element, "md5"),
                       "sha1": digest(element, "sha1"), "runs": runs}
    return files


def report_files(path):
    volumes = {}
    for volume in ET.parse(path).getroot().iter(DFXML + "volume"):
        image = volume.find(OWN + "record").find(OWN + "path").text
        volumes[image] = {
            text(element, "filename"): {"kind": text(element, "name_type"),
                                        "size": text(element, "filesize"),
                                        "mtime": text(element, "mtime"),
                                        "sha256": digest(element, "sha256")}
            for element in volume.iter(DFXML + "fileobject")}
    return volumes


def fail(message):
    sys.exit(message)


ours = report_files(sys.argv[1])
compared = 0
for image in sys.argv[2:]:
    theirs = fiwalk_files(image)
    mine = ours.get(image)
    if mine is None:
        fail(f"{image}: no volume in the report")
    if sorted(mine) != sorted(theirs):
        fail(f"{image}: names\n ours   {sorted(mine)}\n fiwalk {sorted(theirs)}")
    with open(image, "rb") as file:
        bytes_of_image = file.read()
    for name, their in theirs.items():
        my = mine[name]
        for key in ("kind", "size", "mtime"):
            if my[key] != their[key]:
                fail(f"{image}: {name}: {key} ours {my[key]!r}, fiwalk {their[key]!r}")
        if their["kind"] != "r":
            continue
        content = b"".join(bytes_of_image[at:at + length] for at, length in their["runs"])
        checks = {"md5": (hashlib.md5(content).hexdigest(), their["md5"]),
                  "sha1": (hashlib.sha1(content).hexdigest(), their["sha1"]),
                  "sha256": (hashlib.sha256(content).hexdigest(), my["sha256"])}
        for kind, (held, said) in checks.items():
            # fiwalk gives no digest of an empty file.
            if said is not None or content:
                if held != said:
                    fail(f"{image}: {name}: {kind} of the bytes {held}, said {said}")
        compared += 1
print(compared)
