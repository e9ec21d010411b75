# Reads tools/catalogue.txt: every asset the game names, with its sheet, size, drawing and users.
import os
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(os.path.dirname(HERE), "catalogue.txt")

# Sheets the launch scene loads; frames shown by menus, dialogs, the HUD and games 1 and 3 live here.
ALWAYS = "always"
# The scenes around the games; every other scene named in the catalogue is a game, by its --start name.
UI_SCENES = ["launch", "menu", "selector", "shop", "dialogs", "info", "hud"]


def is_game_scene(scene):
    return scene not in UI_SCENES and scene != ALWAYS


@dataclass
class Entry:
    kind: str  # sheet, frame, seq, picture, font, sound
    name: str
    first: int
    count: int
    sheet: str  # short sheet name ("gcommon") or ""
    w: float
    h: float
    art: str
    scenes: list
    use: str
    line: int

    def frame_names(self):
        """The sprite-frame names this entry stands for."""
        if self.kind == "frame":
            return [self.name]
        if self.kind == "seq":
            return ["%s_%02d.png" % (self.name, i) for i in range(self.first, self.first + self.count)]
        return []

    @property
    def sheet_path(self):
        return "game/%s.plist" % self.sheet if self.sheet else ""


@dataclass
class Catalogue:
    entries: list = field(default_factory=list)

    def of_kind(self, kind):
        return [e for e in self.entries if e.kind == kind]

    def sheets(self):
        return self.of_kind("sheet")

    def frames(self):
        """(frame name, entry, index within the entry) for every frame, in catalogue order."""
        out = []
        for e in self.entries:
            for i, n in enumerate(e.frame_names()):
                out.append((n, e, i))
        return out

    def frames_of_sheet(self, sheet_path):
        return [f for f in self.frames() if f[1].sheet_path == sheet_path]

    def game_scenes(self):
        """The games' scenes: the ones a picture is shown in (every game has its background)."""
        return sorted({s for e in self.of_kind("picture") for s in e.scenes if is_game_scene(s)})

    def loaded_sheets(self, scene):
        """Sheets in the frame cache while the scene runs."""
        out = [s.name for s in self.sheets() if ALWAYS in s.scenes]
        if is_game_scene(scene):
            out += [s.name for s in self.sheets() if scene in s.scenes]
        return out


def _num(v, kind=float):
    return None if v == "-" else kind(v)


def load(path=CATALOGUE):
    """The catalogue file and the lines of every game module (tools/assetgen/games)."""
    cat = Catalogue()
    with open(path, encoding="utf-8") as f:
        _read(cat, path, enumerate(f, 1))
    from . import games
    for module in games.modules():
        _read(cat, module.__file__, enumerate(module.CATALOGUE.splitlines(True), 1))
    return cat


def _read(cat, path, lines):
    for no, raw in lines:
        line = raw.rstrip("\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        head, _, use = line.partition("|")
        cols = head.split()
        if len(cols) != 9:
            raise ValueError("%s:%d: expected 9 columns before '|', got %d" % (path, no, len(cols)))
        kind, name, first, count, sheet, w, h, art, scenes = cols
        scenes = scenes.split(",")
        cat.entries.append(Entry(kind, name, _num(first, int) or (1 if kind == "seq" else 0),
                                 _num(count, int) or (1 if kind in ("frame",) else 0),
                                 "" if sheet == "-" else sheet, _num(w), _num(h), art,
                                 [s for s in scenes if s], use.strip(), no))
