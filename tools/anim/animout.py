"""Writing and checking the files an animation generator makes."""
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


def write_or_check(files, argv, root, generator):
    """Writes `files` (path -> text); with --check writes nothing and lists the files that differ."""
    check = "--check" in argv[1:]
    stale = []
    for path, text in files.items():
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if check:
            stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for path in stale:
        print("out of date (edit %s and run it instead): %s"
              % (pathlib.Path(generator).resolve().relative_to(root), path.relative_to(root)))
    return 1 if stale else 0
