# The drawings: each catalogue "art" id names a drawer here ("girl:pink:dance" -> drawer "girl").
from ..kit import Canvas

REGISTRY = {}


def drawer(key):
    """Registers fn(canvas, params, index, count) as the drawer of art ids starting with key."""

    def wrap(fn):
        if key in REGISTRY:
            raise ValueError("drawer %s defined twice" % key)
        REGISTRY[key] = fn
        return fn

    return wrap


def render(entry, index):
    """The canvas for frame `index` (0-based within its entry) of a catalogue entry."""
    key, *params = entry.art.split(":")
    if key not in REGISTRY:
        raise KeyError("no drawer for art id %r (catalogue line %d)" % (entry.art, entry.line))
    c = Canvas(entry.w, entry.h)
    REGISTRY[key](c, params, index, max(entry.count, 1))
    return c


# the drawer modules register themselves on import
from . import creatures, effects, items, people, scenes, ui  # noqa: E402,F401
# and so do the games' own modules
from .. import games  # noqa: E402

games.modules()
