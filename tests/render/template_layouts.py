#!/usr/bin/env python3
"""Reads every rectangle template of a label template folder with the standard XML module and
prints, one a line and separated by tabs: the maker and part as a user writes them, whether a
label job must be refused there (off: every label's printable part lies off the paper; small:
scaled below 60 %; else printed), the labels a job takes there (1 when the
job is stacked on one label, else 3), the page's width and height, and each label's left, top,
right and bottom edge, all in points from the page's top-left corner, the labels' own order,
leaving out those whose printable part lies off the paper by more than 0.01 in."""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

UNITS = {"": 1.0, "pt": 1.0, "in": 72.0, "mm": 72 / 25.4, "cm": 720 / 25.4, "pc": 12.0}


def points(text):
    match = re.fullmatch(r"\s*([-+0-9.eE]+)\s*([a-z]*)\s*", text or "0")
    return float(match.group(1)) * UNITS[match.group(2)]


def main(folder):
    papers = {p.get("id"): (points(p.get("width")), points(p.get("height")))
              for p in ET.parse(os.path.join(folder, "paper-sizes.xml")).getroot()}
    for path in sorted(glob.glob(os.path.join(folder, "*-templates.xml"))):
        for template in ET.parse(path).getroot().iter("Template"):
            label = template.find("Label-rectangle")
            if template.get("equiv") or label is None:
                continue
            size = template.get("size")
            page = papers.get(size) or (points(template.get("width")),
                                        points(template.get("height")))
            width, height = points(label.get("width")), points(label.get("height"))
            margin_element = label.find("Markup-margin")
            margin = points(margin_element.get("size")) if margin_element is not None else 0
            # The print is 3 1/2 x 1 inch; a job is at most three of them.
            whole = width >= 252 - 0.01 and height >= 72 - 0.01 and abs(width - height) > 0.01
            scale = 1 if whole else min(1, (width - 2 * margin) / 252,
                                        (height - 2 * margin) / 216)
            edges = []
            for layout in label.findall("Layout"):
                for row in range(int(layout.get("ny"))):
                    for column in range(int(layout.get("nx"))):
                        x = points(layout.get("x0")) + column * points(layout.get("dx"))
                        y = points(layout.get("y0")) + row * points(layout.get("dy"))
                        if (x + margin < -0.72 or y + margin < -0.72 or
                                x + width - margin > page[0] + 0.72 or
                                y + height - margin > page[1] + 0.72):
                            continue
                        edges.append(f"{x:.4f},{y:.4f},{x + width:.4f},{y + height:.4f}")
            fields = [template.get("brand") + " " + template.get("part"),
                      "off" if not edges else "small" if scale < 0.6 - 1e-9 else "printed",
                      "3" if whole else "1", f"{page[0]:.4f}", f"{page[1]:.4f}"] + edges
            print("\t".join(fields))


if __name__ == "__main__":
    main(sys.argv[1])
