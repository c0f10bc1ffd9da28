#!/usr/bin/env python3
"""overpass-piece.py EXTRACT.osm SOUTH WEST NORTH EAST > ANSWER.osm

Cuts the ways of a real OSM extract that the viewer's map query asks for
(highway, railway, waterway, natural water/bay/wood, the listed land uses and
leisure areas) and that touch the box, with all their nodes, and writes them
as an Overpass API XML answer: nodes first (by id), then ways (by id)."""
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

NATURAL = {"water", "bay", "wood"}
LANDUSE = {"reservoir", "basin", "forest", "orchard", "vineyard", "grass", "meadow", "residential",
           "industrial", "commercial", "retail", "construction"}
LEISURE = {"park", "garden", "recreation_ground"}


def wanted(tags):
    return ("highway" in tags or "railway" in tags or "waterway" in tags or tags.get("natural") in NATURAL
            or tags.get("landuse") in LANDUSE or tags.get("leisure") in LEISURE)


def main():
    path = sys.argv[1]
    south, west, north, east = (float(v) for v in sys.argv[2:6])
    nodes = {}
    ways = []
    for _, elem in ET.iterparse(path):
        if elem.tag == "node":
            nodes[elem.get("id")] = elem
        elif elem.tag == "way":
            tags = {t.get("k"): t.get("v") for t in elem.findall("tag")}
            refs = [nd.get("ref") for nd in elem.findall("nd")]
            if wanted(tags):
                ways.append((int(elem.get("id")), refs, tags))
            elem.clear()
        elif elem.tag == "relation":
            elem.clear()

    def inside(ref):
        node = nodes.get(ref)
        return node is not None and south <= float(node.get("lat")) <= north and west <= float(node.get("lon")) <= east

    kept = [w for w in ways if any(inside(r) for r in w[1])]
    used = sorted({int(r) for w in kept for r in w[1] if r in nodes})
    out = sys.stdout
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write('<osm version="0.6" generator="Overpass API 0.7.62.1 084b4234">\n')
    out.write('<note>The data included in this document is from www.openstreetmap.org. '
              'The data is made available under ODbL.</note>\n')
    out.write('<meta osm_base="2013-08-03T00:00:00Z"/>\n\n')
    for ref in used:
        node = nodes[str(ref)]
        tags = node.findall("tag")
        head = '  <node id="%d" lat="%s" lon="%s"' % (ref, node.get("lat"), node.get("lon"))
        if not tags:
            out.write(head + "/>\n")
            continue
        out.write(head + ">\n")
        for t in tags:
            out.write("    <tag k=%s v=%s/>\n" % (quoteattr(t.get("k")), quoteattr(t.get("v"))))
        out.write("  </node>\n")
    for way_id, refs, tags in sorted(kept, key=lambda w: w[0]):
        out.write('  <way id="%d">\n' % way_id)
        for r in refs:
            if r in nodes:
                out.write('    <nd ref="%s"/>\n' % r)
        for k, v in tags.items():
            out.write("    <tag k=%s v=%s/>\n" % (quoteattr(k), quoteattr(v)))
        out.write("  </way>\n")
    out.write("\n</osm>\n")


if __name__ == "__main__":
    main()
