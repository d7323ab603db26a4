#!/usr/bin/env python3
"""The layer rule of the house: arrows point down only.

Reads every source file's includes and every CMake link line of the layers
and fails on an include or a link to a layer the layer may not know, and on
a Qt header or Qt library of a module the layer may not use (no widget
below the windows; the engine stays standard C++).

    check_layers.py SOURCE_DIR QT_INCLUDE_DIRS

QT_INCLUDE_DIRS: Qt Core's include folders as CMake lists them (";" between
them); the folder holding the modules' folders is found among them.
"""
import os
import re
import sys

# What each layer may know besides itself.
KNOWS = {
    "common": set(),
    "data": set(),
    "engine": {"common"},
    "project": {"common", "engine"},
    "files": {"common", "engine", "project"},
    "reports": {"common", "engine", "project", "files", "data"},
    "session": {"common", "engine", "project", "files", "reports", "data"},
    "update": {"common", "engine", "project", "files"},
    "updater": {"common"},
    "ui": {"common", "engine", "project", "files", "reports", "session", "update", "data"},
    "cli": {"common", "engine", "project", "files", "reports", "session", "data"},
}
# The parts of a layer that a layer which does not know it may still use:
# the safe file read and atomic write of files/ (standard C++ and POSIX) and
# its INI files serve the project layer, which files/ itself builds on, and
# the small updater, which must not carry the rest of files/ with it.
PARTS = {
    ("project", "files"): ({"WexFileIo.h"}, {"dorlix_fileio"}),
    ("updater", "files"): ({"WexFileIo.h", "WexIniFile.h"}, {"dorlix_fileio", "dorlix_ini"}),
}


def may_use(layer, homes, header=None, library=None):
    """Whether a layer may use a header or library that lives in homes."""
    if layer in homes or homes & KNOWS[layer]:
        return True
    for home in homes:
        headers, libraries = PARTS.get((layer, home), (set(), set()))
        if header in headers or library in libraries:
            return True
    return False


# The Qt modules each layer may use; None: any. The report layer draws its
# charts with Qt Charts, which lays a chart out on a graphics scene: the
# scene's classes are the only ones of Qt Widgets it may name. It draws and
# encodes the pages of an export on every core with Qt Concurrent.
QT = {
    "common": set(),
    "engine": set(),
    "project": {"QtCore"},
    "files": {"QtCore"},
    "update": {"QtCore", "QtNetwork"},
    "session": {"QtCore", "QtGui"},
    "reports": {"QtCore", "QtGui", "QtSvg", "QtCharts", "QtPrintSupport", "QtWidgets", "QtConcurrent"},
    "data": {"QtCore", "QtGui", "QtSvg"},
    "updater": None,
    "ui": None,
    "cli": None,
}
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def files_of(root, layer):
    for folder, _, names in os.walk(os.path.join(root, layer)):
        for name in names:
            yield os.path.join(folder, name)


def qt_module(header, qt_root, cache={}):
    if header not in cache:
        cache[header] = next((m for m in sorted(os.listdir(qt_root))
                              if os.path.isfile(os.path.join(qt_root, m, header))), None)
    return cache[header]


def main(root, qt_root):
    layers = [l for l in KNOWS if os.path.isdir(os.path.join(root, l))]
    owner = {}  # header file name -> the layers that hold one of that name
    for layer in layers:
        for path in files_of(root, layer):
            if path.endswith((".h", ".hpp")):
                owner.setdefault(os.path.basename(path), set()).add(layer)
    faults = []
    include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
    for layer in layers:
        for path in files_of(root, layer):
            if not path.endswith(SOURCE):
                continue
            text = open(path, encoding="utf-8", errors="replace").read()
            where = os.path.relpath(path, root)
            for name in include.findall(text):
                base = os.path.basename(name)
                homes = owner.get(base, set())
                if homes and not may_use(layer, homes, header=base):
                    faults.append(f"{where}: includes {name} of {'/'.join(sorted(homes))}")
                allowed = QT[layer]
                if allowed is not None and base.startswith("Q") and not homes:
                    module = qt_module(base, qt_root)
                    if module and module not in allowed:
                        faults.append(f"{where}: includes {name} of {module}")
                    elif module == "QtWidgets" and not base.startswith("QGraphics"):
                        faults.append(f"{where}: includes the widget header {name}")

    # The libraries each layer's CMake files make, and what they link.
    made = {}
    lists = {layer: [p for p in files_of(root, layer) if os.path.basename(p) == "CMakeLists.txt"]
             for layer in layers}
    target = re.compile(r"\b(?:qt_)?add_(?:library|executable)\(\s*(\w+)")
    for layer, paths in lists.items():
        for path in paths:
            for name in target.findall(open(path).read()):
                made[name] = layer
    link = re.compile(r"target_link_libraries\(([^)]*)\)", re.S)
    for layer, paths in lists.items():
        for path in paths:
            where = os.path.relpath(path, root)
            for words in link.findall(open(path).read()):
                for word in words.split()[1:]:
                    if word in made and not may_use(layer, {made[word]}, library=word):
                        faults.append(f"{where}: links {word} of {made[word]}")
                    module = next((word[len(p):] for p in ("Qt6::", "Qt::") if word.startswith(p)), None)
                    if module and QT[layer] is not None and "Qt" + module not in QT[layer]:
                        faults.append(f"{where}: links {word}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} arrows pointing up" if faults else "every arrow points down")
    return 1 if faults else 0


def qt_include_root(dirs):
    for folder in dirs.split(";"):
        folder = folder.rstrip("/")
        if os.path.isdir(os.path.join(folder, "QtCore")):
            return folder
        if os.path.basename(folder) == "QtCore":
            return os.path.dirname(folder)
    sys.exit(f"no Qt include folder among {dirs}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], qt_include_root(sys.argv[2])))
