"""Writing the files an animation generator makes into the build's art tree."""
import json
import pathlib


def dump(value, indent=0, width=110):
    """JSON with short objects and lists on one line, longer ones broken over lines."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2, width)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(files, argv, generator):
    """Writes `files` (path under res/ -> text) into OUT/res, OUT given as --out OUT: a tree shaped like the
    source tree, which the client searches after its own files."""
    args = argv[1:]
    if len(args) != 2 or args[0] != "--out":
        print("usage: %s --out DIR" % pathlib.Path(generator).name)
        return 2
    res = pathlib.Path(args[1]) / "res"
    for path, text in sorted(files.items()):
        target = res / path
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            target.write_text(text, encoding="utf-8")
    return 0
