#!/usr/bin/env python3
"""Counts the map ways of OSM XML files per feature class with a real XML
parser, as an independent check of the viewer's line scanner.

Usage: osm-class-count.py FILE.osm...
Prints, per file, a tab-separated line: file, then the kept ways of each class
in the order Motorway .. Building. A way is kept when it classifies as a
feature and at least two of its node references name nodes that appear in the
file before it."""
import sys
import xml.etree.ElementTree as ET

CLASSES = ["Motorway", "PrimaryRoad", "SecondaryRoad", "LocalRoad", "ServiceRoad", "Path",
           "Railway", "Waterway", "WaterArea", "Boundary", "Forest", "Grass",
           "ResidentialArea", "IndustrialArea", "Parking", "Building"]


def classify(tags):
    t = lambda k: tags.get(k, "")
    highway, landuse, natural = t("highway"), t("landuse"), t("natural")
    if highway in ("motorway", "motorway_link", "trunk", "trunk_link"):
        return "Motorway"
    if highway in ("primary", "primary_link"):
        return "PrimaryRoad"
    if highway in ("secondary", "secondary_link", "tertiary", "tertiary_link"):
        return "SecondaryRoad"
    if highway in ("residential", "living_street", "unclassified"):
        return "LocalRoad"
    if highway == "service":
        return "ServiceRoad"
    if highway:
        return "Path"
    if t("railway"):
        return "Railway"
    if t("waterway"):
        return "Waterway"
    if natural in ("water", "bay") or landuse in ("reservoir", "basin"):
        return "WaterArea"
    if t("building"):
        return "Building"
    if t("amenity") == "parking":
        return "Parking"
    if landuse in ("forest", "orchard", "vineyard") or natural == "wood":
        return "Forest"
    if landuse in ("grass", "meadow") or natural == "grassland" or \
            t("leisure") in ("park", "garden", "recreation_ground"):
        return "Grass"
    if landuse == "residential":
        return "ResidentialArea"
    if landuse in ("industrial", "commercial", "retail", "construction"):
        return "IndustrialArea"
    if t("boundary"):
        return "Boundary"
    return None


def count(path):
    seen = set()
    counts = dict.fromkeys(CLASSES, 0)
    for _, element in ET.iterparse(path, events=("end",)):
        if element.tag == "node" and element.get("id") and element.get("lat") and element.get("lon"):
            seen.add(int(element.get("id")))
        elif element.tag == "way":
            tags = {tag.get("k"): tag.get("v") for tag in element.findall("tag") if tag.get("k")}
            feature = classify(tags)
            known = sum(1 for nd in element.findall("nd") if nd.get("ref") and int(nd.get("ref")) in seen)
            if feature and known >= 2:
                counts[feature] += 1
            element.clear()
    return counts


def main():
    for path in sys.argv[1:]:
        counts = count(path)
        print("\t".join([path] + [str(counts[c]) for c in CLASSES]))


if __name__ == "__main__":
    main()
