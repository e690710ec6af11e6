#!/usr/bin/python3
# What a screen reader sees of Quillor, read through AT-SPI: the text area found
# by its role and read after a run, the text-changed events it sent while the
# text grew, each counter found by its name, the caret and the selection.
# Run by test_access.sh with Quillor started and its about box closed.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TEXT_AREA = 'Erzeugter Text'
failures = []


def check(ok, what):
    print(('ok: ' if ok else 'FAIL: ') + what)
    if not ok:
        failures.append(what)


def keys_to(title, *keys):
    """Focuses the window whose title matches and sends the keys (as keys_to in xsession.sh)."""
    for _ in range(100):
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title],
                               capture_output=True, text=True).stdout.split()
        if found:
            break
        time.sleep(0.1)
    else:
        sys.exit('FAIL: no window ' + title)
    for _ in range(100):
        subprocess.run(['xdotool', 'windowfocus', found[0]], capture_output=True)
        focus = subprocess.run(['xdotool', 'getwindowfocus'], capture_output=True, text=True).stdout.strip()
        if focus == found[0]:
            break
        time.sleep(0.1)
    subprocess.run(['xdotool', 'key', '--clearmodifiers', *keys], check=True)


def settle(condition, seconds=10):
    """Waits until condition() holds, for a busy machine's sake; its last value."""
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        time.sleep(0.05)
    return condition()


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'Quillor 1.0':
                return app
        time.sleep(0.1)
    sys.exit('FAIL: Quillor is not on the accessibility bus')


def find(app, role, name=None):
    for node in walk(app):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def main():
    app = application()
    area = find(app, 'text', TEXT_AREA)
    check(area is not None, 'the text area is there with the role "text" and its name')
    if area is None:
        return

    # The run, with slow motion on: the text grows for more than three seconds.
    inserted = []  # (time, offset, text)
    def on_insert(event):
        if event.source is not None and event.source.name == TEXT_AREA:
            inserted.append((time.monotonic(), event.detail1, event.any_data))
    pyatspi.Registry.registerEventListener(on_insert, 'object:text-changed:insert')

    # Start the run; once the end message is there, answer it and let the last events in.
    run = {}
    def start():
        keys_to(r'^Quillor 1\.0 - \[bereit\]$', 'Return')
        run['start'] = time.monotonic()
        return False
    GLib.timeout_add(300, start)
    def when_ended():
        if subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^Information$'],
                          capture_output=True).returncode != 0:
            return True
        run['end'] = time.monotonic()
        keys_to('^Information$', 'Return')
        GLib.timeout_add(800, lambda: pyatspi.Registry.stop() and False)
        return False
    GLib.timeout_add(200, when_ended)
    GLib.timeout_add(60000, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_insert, 'object:text-changed:insert')

    text = text_of(area)
    check(len(text) == 199, 'the text area reads the text of the run (199 characters, degree 3, length 200): %r' % text)
    joined = ''
    for _, offset, piece in sorted(inserted, key=lambda e: e[1]):
        joined = joined[:offset] + piece
    check(joined == text, 'the inserted pieces make up the text: %d events' % len(inserted))
    check(len(inserted) >= 2, 'the text came in more than one event while it grew')
    # At most two a second while the text grows. Counted over the run, not between
    # arrivals: a busy bus may hand over two events at once that were sent apart.
    seconds = run.get('end', time.monotonic()) - run.get('start', 0)
    check(len(inserted) <= seconds * 2 + 2, 'no more text events than a reader can follow: %d in %.1f s'
          % (len(inserted), seconds))

    # Every counter by its name, with its number as its text.
    counters = {}
    for n in range(1, 5):
        for kind in ('Durchläufe', 'Treffer'):
            name = 'Basistext %d, %s' % (n, kind)
            node = find(app, 'label', name)
            check(node is not None and text_of(node).isdigit(), 'the counter "%s" is found by its name' % name)
            counters[name] = int(text_of(node)) if node is not None else -1
    hits = sum(counters['Basistext %d, Treffer' % n] for n in range(1, 5))
    check(hits == 199 - 2, 'the hit counters add up to the characters found (197): %d' % hits)
    length = find(app, 'label', 'Textlänge')
    check(length is not None and text_of(length) == '200', 'the counter "Textlänge" reads 200')
    unit = find(app, 'label', 'Analyseeinheit')
    check(unit is not None and text_of(unit) == text[-2:], 'the analysis unit reads the last two characters')
    gauge = find(app, 'progress bar', 'Anteil der maximalen Textlänge')
    check(gauge is not None and gauge.queryValue().currentValue == 100, 'the gauge is a progress bar at 100')
    combo = find(app, 'combo box')
    labels = [r.getTarget(0).name for r in combo.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY] if combo is not None else []
    check('Approximationsgrad :' in labels, 'the degree box is labelled "Approximationsgrad :"')
    unnamed = []
    for node in walk(app):
        role = node.getRoleName()
        if role in ('push button', 'combo box', 'label', 'progress bar', 'text', 'menu item', 'check box'):
            # The degree box is named by its label, its edit field by the box.
            if not (node.name or role == 'combo box' or node.parent.getRoleName() == 'combo box'):
                unnamed.append(role)
    check(not unnamed, 'every control and counter has a name: %s' % (unnamed or 'none without'))

    # Caret and selection, as the keys move them: the end of the text, then its last line.
    area.queryComponent().grabFocus()
    settle(lambda: area.getState().contains(pyatspi.STATE_FOCUSED))
    keys_to(r'^Quillor 1\.0 - \[beendet\]$', 'ctrl+End')
    settle(lambda: area.queryText().caretOffset == len(text))
    t = area.queryText()
    check(t.caretOffset == len(text), 'the caret is at the end of the text: %d' % t.caretOffset)
    keys_to(r'^Quillor 1\.0 - \[beendet\]$', 'shift+Home')
    settle(lambda: area.queryText().getNSelections() == 1)
    t = area.queryText()
    line, start, end = t.getTextAtOffset(len(text) - 1, pyatspi.TEXT_BOUNDARY_LINE_START)
    selection = t.getSelection(0) if t.getNSelections() == 1 else None
    check(selection == (start, end) and start > 0 and end == len(text) and line == text[start:],
          'the selection is the last of the display lines: %s, line %r' % (selection, line))
    # A reader may select, too.
    t.setSelection(0, 0, 5)
    settle(lambda: area.queryText().getSelection(0) == (0, 5))
    check(area.queryText().getSelection(0) == (0, 5), 'a selection made through AT-SPI is the text area\'s')

    # The caret moved onto a character: the panel "Herkunft" says where it came from.
    keys_to(r'^Quillor 1\.0 - \[beendet\]$', 'Home', 'Right')
    def origin():
        for node in walk(app):
            if node.name == 'Herkunft' and 'Zeilen gelesen' in (node.description or ''):
                return node
        return None
    settle(lambda: origin() is not None)
    panel = origin()
    check(panel is not None and panel.getState().contains(pyatspi.STATE_SHOWING),
          'the panel "Herkunft" tells a reader where the character came from: %r'
          % (panel.description if panel is not None else None))
    check(area.getState().contains(pyatspi.STATE_FOCUSED), 'the focus stays in the text meanwhile')


    # The options dialog's fields are named by their labels.
    keys_to(r'^Quillor 1\.0 - \[beendet\]$', 'alt+e', 'o')
    dialog = None
    for _ in range(50):
        dialog = find(app, 'dialog', 'Optionen')
        if dialog is not None and dialog.getState().contains(pyatspi.STATE_SHOWING):
            break
        time.sleep(0.1)
    fields = sorted(n.name for n in walk(dialog) if n.getRoleName() in ('text', 'check box', 'push button')) \
        if dialog is not None else []
    check(fields == sorted([' Gross/Kleinschreibung übernehmen', ' Text mit Punkt beenden', 'Drucktitel:', 'OK',
                            'Schriftart und Farbe', 'Textlänge maximal']),
          'the options dialog names its fields: %s' % fields)
    keys_to('^Optionen$', 'Return')


main()
sys.exit(1 if failures else 0)
