#!/usr/bin/env python3
"""Every symbol a floor library uses is defined in the floor itself, in a floor below it that
it links (directly or through another), or outside the project (the C and C++ runtimes, the
sanitizers); the only exceptions are the up-calls listed in UP_CALLS.

The floors and their links come from floors.json, which CMake writes from the targets
themselves. An inline function or a template instance may be emitted by every floor that
uses it: a symbol the project defines only weakly belongs to no floor.

usage: floor_symbols_test.py NM FLOORS_JSON
"""
import json
import subprocess
import sys

# The calls that go up by design: (floor that declares it, function, floor that defines it).
# The declaring floor links the definition with a $<LINK_ONLY:...> link in CMake (no headers
# come with it); it and every floor above it may call it. Each one is a debt: add none without
# a reason in the design.
UP_CALLS = {
    # The dispatch table: declared with the shared records, defined by the shell.
    ("kwe_state", "run_command", "kwe_shell"),
}

WEAK = set("WVuC")  # defined in every object that needs it
DEFINED = set("TDBRGSi") | WEAK


def symbols(nm, library):
    """(mangled, demangled, type, object) of each global symbol, undefined ones included."""
    def run(*flags):
        result = subprocess.run([nm, "-g", "-P", "-p", *flags, library], capture_output=True,
                                text=True, check=True)
        return result.stdout.splitlines()
    found = []
    obj = "?"
    for mangled, demangled in zip(run(), run("-C")):
        if mangled.endswith("]:"):
            obj = mangled[mangled.rfind("[") + 1:-2]
            continue
        fields = mangled.split()
        if len(fields) < 2:
            continue
        name = demangled.rstrip().rsplit(None, len(fields) - 1)[0]
        found.append((fields[0], name, fields[1], obj))
    return found


def function_name(demangled):
    return demangled.split("(", 1)[0]


def below(floors, floor):
    """The floor and every floor it links, directly or through another."""
    seen, todo = set(), [floor]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(floors[current]["links"])
    return seen


def main():
    nm, graph = sys.argv[1], sys.argv[2]
    with open(graph) as f:
        floors = json.load(f)
    strong, weak, used = {}, {}, {}
    for floor, info in floors.items():
        defined = 0
        for mangled, demangled, kind, obj in symbols(nm, info["library"]):
            if kind == "U":
                used.setdefault(floor, []).append((mangled, demangled, obj))
            elif kind in DEFINED:
                defined += 1
                (weak if kind in WEAK else strong).setdefault(mangled, set()).add(floor)
        if defined == 0:
            print("%s: no symbols defined in %s (is %s the right nm?)" % (floor, info["library"],
                                                                        nm))
            return 1

    problems = []
    taken = set()  # the entries of UP_CALLS that are called
    for floor in floors:
        allowed = below(floors, floor)
        for mangled, demangled, obj in used.get(floor, []):
            providers = strong.get(mangled, set())
            if not providers or providers & allowed or weak.get(mangled, set()) & allowed:
                continue
            for provider in sorted(providers):
                calls = {c for c in UP_CALLS if c[0] in allowed and c[1:] ==
                         (function_name(demangled), provider)}
                if not calls:
                    problems.append("%s uses %s (in %s), defined in %s, which it does not link"
                                    % (floor, demangled, obj, provider))
                for call in calls:
                    if provider in floors[call[0]]["link_only"]:
                        taken.add(call)
                    else:
                        problems.append("up-call %s: %s has no $<LINK_ONLY:%s> link in CMake"
                                        % (call[1], call[0], provider))
    for call in sorted(UP_CALLS - taken):
        problems.append("up-call %s (%s to %s) is not made any more: drop it from UP_CALLS"
                        % (call[1], call[0], call[2]))
    for floor, info in sorted(floors.items()):
        for provider in info["link_only"]:
            if not any(c[0] == floor and c[2] == provider for c in taken):
                problems.append("%s has a link-only link to %s that no listed up-call uses"
                                % (floor, provider))
    for problem in problems:
        print(problem)
    print("%d floors, %d symbols used, %d up-calls, %d problems"
          % (len(floors), sum(len(u) for u in used.values()), len(taken), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
