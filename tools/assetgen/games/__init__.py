# The pictures of the games beyond the seven shipped ones: one module per game, found here by name like
# the table of games finds a game by its line. A module gives CATALOGUE (its catalogue lines, in the
# format of tools/catalogue.txt, scenes named by the game's --start name) and registers the drawers
# its art ids name with art.drawer.
import importlib
import os
import pkgutil

HERE = os.path.dirname(os.path.abspath(__file__))


def modules():
    """Every game module, by name."""
    return [importlib.import_module("%s.%s" % (__name__, m.name))
            for m in sorted(pkgutil.iter_modules([HERE]), key=lambda m: m.name)]
