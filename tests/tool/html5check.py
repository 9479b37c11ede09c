#!/usr/bin/python3
"""Parses every .html page under a folder as HTML5, strictly: prints the first parse error of each
page that has one and exits 1, else exits 0."""
import pathlib
import sys

import html5lib

failed = False
for page in sorted(pathlib.Path(sys.argv[1]).rglob("*.html")):
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(page.read_bytes())
    except html5lib.html5parser.ParseError as error:
        print(f"{page}: {error}")
        failed = True
sys.exit(1 if failed else 0)
