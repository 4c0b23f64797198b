"""Reads from the GUI's sources which events its code fires, and on what.

An event is fired where its name reaches `EventSet::fireEvent`: in a call of `fireEvent` itself, or of a helper that
hands its first parameter, a `const String&`, on to `fireEvent` or to another such helper (`bubble`, `announce`,
`fireSystemEvent` ...). The first argument of each such call names the events: an `Event...` constant, or several in a
choice (`a ? EventX : EventY`). An unqualified constant is the enclosing class's own or one that it inherits.

The object that an event is fired on is the call's: the enclosing class's own object for a call without one, the System
for `System::getSingleton().`, and for a variable the class that it is declared with. A helper that fires on an object
of its own choosing (an animation's event receiver) fires there whoever calls it.

A call counts only in a function that something may run: a constructor or destructor, one that the scripts are given,
or one that a source calls or takes the address of, by its name (so an override of a virtual function that is called
counts). Whether that caller is itself run is not followed further. A subscriber finds an event by its name alone, so
an event is also fired on an object of a class where a related class's code fires a constant of the same name on it.

Names made at run time (an area button's "area click" events) are not constants, and are not read here.
"""

import re

EVENT = re.compile(r"\b(?:(\w+)::)?(Event[A-Z0-9]\w*)\b")
DEFINED = re.compile(r'const String (\w+)::(Event\w+)\("([^"]*)"\)')
CLASS = re.compile(r"^[ \t]*(?:class|struct)(?: alignas\([^)]*\))? (\w+)(?: final)?\s*(?::\s*([^{;]*?))?\s*\{", re.M)
# The first line of a function's definition at the top level of a source: "Type Class::name(...", "Type name(...".
FUNCTION = re.compile(r"^(?!namespace\b|class\b|struct\b|using\b|return\b|template\b|#|\})"
                      r"[^\n;=]*?\b(?:(\w+)::)?~?(\w+)\(([^;{]*?)\)[^;{]*\{", re.M | re.S)
CALL = re.compile(r"\b(\w+)\(")
STRING_PARAMETER = re.compile(r"^\s*const String& (\w+)\b")


def strip_comments(text):
    """The text with its comments blanked, so that offsets and lines stay."""
    return re.sub(r"//[^\n]*|/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group()), text, flags=re.S)


def closing(text, start):
    """The index of the bracket that closes the one at start."""
    pairs = {"{": "}", "(": ")"}
    depth = 0
    for i in range(start, len(text)):
        if text[i] == text[start]:
            depth += 1
        elif text[i] == pairs[text[start]]:
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def first_argument(text, start):
    """The first argument of the call whose opening bracket ends just before start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            if depth == 0:
                return text[start:i]
            depth -= 1
        elif text[i] == "," and depth == 0:
            return text[start:i]
    return text[start:]


class Function:
    def __init__(self, cls, name, parameters, start, end):
        self.cls, self.name, self.start, self.end = cls, name, start, end
        parameter = STRING_PARAMETER.match(parameters)
        self.string_parameter = parameter.group(1) if parameter else None


def functions(text):
    """The functions that a source defines: at its top level, with their class if they are members, and inline in a
    class's body."""
    found = []
    for m in CLASS.finditer(text):
        body = m.end() - 1
        inner = text[body + 1:closing(text, body)]
        for f in re.finditer(r"\b~?(\w+)\(([^;{]*?)\)[^;{()]*\{", inner, re.S):
            start = body + 1 + f.end() - 1
            found.append(Function(m.group(1), f.group(1), f.group(2), start, closing(text, start)))
    for m in FUNCTION.finditer(text):
        start = m.end() - 1
        if not any(f.start <= start <= f.end for f in found):
            found.append(Function(m.group(1), m.group(2), m.group(3), start, closing(text, start)))
    return found


class Sources:
    def __init__(self, root):
        self.texts = {path: strip_comments(path.read_text())
                      for path in sorted((root / "src/gui").rglob("*")) if path.suffix in (".cpp", ".h")}
        self.names, self.bases = {}, {}
        for text in self.texts.values():
            self.names.update({(cls, c): name for cls, c, name in DEFINED.findall(text)})
            for m in CLASS.finditer(text):
                bases = re.findall(r"(?:public|protected|private)?\s*(?:\w+::)*(\w+)(?:<[^>]*>)?\s*(?:,|$)",
                                   m.group(2) or "")
                self.bases.setdefault(m.group(1), []).extend(b for b in bases if b)
        self.functions = {path: functions(text) for path, text in self.texts.items()}
        # What may call a function: all of the library's sources, and what the scripts are given.
        callers = [strip_comments(path.read_text()) for path in sorted((root / "src").rglob("*"))
                   if path.suffix in (".cpp", ".h") and "src/gui" not in path.as_posix()]
        self.callers = "\n".join(callers + list(self.texts.values()))
        self.bound = "\n".join(path.read_text() for path in sorted((root / "src/bindings").rglob("*.pkg")))
        self.runs, self.uses = {}, {}
        named = {f.name for found in self.functions.values() for f in found}
        for m in re.finditer(r"\b[A-Za-z_]\w*", self.callers):
            if m.group() in named:
                self.uses.setdefault(m.group(), []).append(m.start())

    def called(self, function):
        """Whether anything may run the function: a constructor or destructor, a function that the scripts are given,
        or one that some source calls or takes the address of, under its own name or as an override. A declaration
        or a definition is no call."""
        name = function.name
        if name == function.cls or re.search(rf"\b{name}\b", self.bound):
            return True
        if name not in self.runs:
            declaration = re.compile(rf"\b(?!return\b|else\b|new\b|delete\b)\w+[\w:<>,]*[\s*&]+(?:\w+::)*{name}\s*\(")
            text = self.callers
            self.runs[name] = any(not declaration.search(text, text.rfind("\n", 0, at) + 1, at + len(name) + 1)
                                  for at in self.uses.get(name, []))
        return self.runs[name]

    def lineage(self, cls):
        """The class and the classes that it inherits from, nearest first."""
        order, queue = [], [cls]
        while queue:
            current = queue.pop(0)
            if current not in order:
                order.append(current)
                queue += self.bases.get(current, [])
        return order

    def related(self, one, other):
        return one in self.lineage(other) or other in self.lineage(one)

    def owner(self, qualifier, constant, cls):
        """The class that defines the constant, as the code names it from within cls."""
        for candidate in self.lineage(qualifier or cls or ""):
            if (candidate, constant) in self.names:
                return candidate
        return None


def enclosing(sources, path, index):
    inside = [f for f in sources.functions[path] if f.start <= index <= f.end]
    return min(inside, key=lambda f: f.end - f.start) if inside else None


def receiver(sources, path, text, call, function):
    """(class, getter) of the object that the call at call fires on; getter names the member function that answered
    it, if any. (None, None) when it cannot be read."""
    before = text[:call].rstrip()
    if before.endswith("System::getSingleton()."):
        return "System", None
    variable = re.search(r"\b(\w+)\s*(?:\.|->)$", before)
    if variable and variable.group(1) != "this":
        scope = text[function.start:call] if function else ""
        declared = re.findall(rf"\b(\w+)\s*[&*]\s*{variable.group(1)}\b(?:\s*=\s*(\w+)\(\))?", scope)
        if not declared:  # a parameter
            header = text[:function.start] if function else ""
            declared = re.findall(rf"\b(\w+)\s*[&*]\s*{variable.group(1)}\b()", header[-300:])
        if not declared:
            return None, None
        cls, getter = declared[-1]
        return cls, getter or None
    if re.search(r"[\w)\]]\s*(?:\.|->)$", before) and not before.endswith("this->"):
        return None, None
    return (function.cls if function else None), None


def fired_events(root):
    """A Firing: {(class, constant): {(class of the object it is fired on, getter or None)}}, the sources read, the
    calls that name an event constant but could not be read, and those that fire a name made at run time, each as
    "file:line: call"."""
    sources = Sources(root)
    # (class, name) of each function that fires the name it is given: the object it fires on, or None for its own.
    helpers = {("EventSet", "fireEvent"): None}

    def helper(name, place):
        """The helper that a call of name on an object of the place's class runs, as a key of helpers."""
        for cls in sources.lineage(place[0]) if place[0] else []:
            if (cls, name) in helpers:
                return cls, name
        return None

    def calls(path, start, end):
        """(match, enclosing function, place, helper) of each call in the range that may be of a helper."""
        text = sources.texts[path]
        for call in CALL.finditer(text, start, end):
            if not any(name == call.group(1) for _, name in helpers):
                continue
            function = enclosing(sources, path, call.start())
            place = receiver(sources, path, text, call.start(), function)
            yield call, function, place, helper(call.group(1), place)

    changed = True
    while changed:
        changed = False
        for path, text in sources.texts.items():
            for f in sources.functions[path]:
                if not f.string_parameter or (f.cls, f.name) in helpers:
                    continue
                for call, _, place, key in calls(path, f.start, f.end):
                    if key and first_argument(text, call.end()).strip() == f.string_parameter:
                        target = helpers[key] or place
                        helpers[(f.cls, f.name)] = None if target == (f.cls, None) else target
                        changed = True
                        break
    fired, unread, made, dead = {}, [], [], []
    for path, text in sources.texts.items():
        for call, function, place, key in calls(path, 0, len(text)):
            argument = first_argument(text, call.end()).strip()
            line = f"{path.relative_to(root)}:{text.count(chr(10), 0, call.start()) + 1}: {call.group(1)}({argument}"
            if function and function.string_parameter == argument or re.match(r"(?:const\s+)?String\b", argument):
                continue  # a helper handing on its own parameter, or a declaration
            if key is None:
                if EVENT.search(argument):
                    unread.append(line + ", ...)")  # a name that may be a helper's, on an object not read
                continue
            events = [e for e in EVENT.findall(argument) if e[1] != "EventNamespace"]
            if not events:
                made.append(line + ", ...)")  # a name made at run time
                continue
            if function and not sources.called(function):
                dead.append(line + ", ...)")  # in a function that nothing runs
                continue
            place = helpers[key] or place
            for qualifier, constant in events:
                owner = sources.owner(qualifier, constant, function.cls if function else None)
                if owner is None:
                    unread.append(line + ", ...)")
                    continue
                fired.setdefault((owner, constant), set()).add(place)
    return Firing(sources, fired, unread, made, dead)


class Firing:
    """Where the GUI fires each event that a class defines a constant for."""

    def __init__(self, sources, fired, unread, made, dead):
        self.sources, self.fired, self.unread, self.made, self.dead = sources, fired, unread, made, dead
        self.names = sources.names

    def places(self, cls, constant):
        """{(class, getter)} of the objects that the event that cls names by the constant is fired on: where its own
        constant is fired, and, since a subscriber is found by the event's name alone, where a related class's constant
        of the same name is fired on an object that may be one of cls."""
        found = set(self.fired.get((cls, constant), ()))
        name = self.names.get((cls, constant))
        for (owner, other), places in self.fired.items():
            if self.names[(owner, other)] == name:
                found.update(p for p in places if p[1] is None and self.sources.related(p[0], cls))
        return found

    def on_itself(self, cls, place):
        """Whether the place is an object of cls itself (or one of a class related to it), rather than another."""
        return place[1] is None and place[0] != "System" and self.sources.related(place[0], cls) or place == (cls, None)
