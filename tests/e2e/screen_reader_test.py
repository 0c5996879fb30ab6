#!/usr/bin/python3
"""The program as a screen reader hears it.

Reads the running program's accessibility tree from the AT-SPI bus, as Orca does,
and checks each control's role, name and state, and that pressing a toggle button
is announced; then works the dialogs as a screen-reader user does, through the
controls' actions alone, and checks that each action did what a click does:

    /usr/bin/python3 tests/e2e/screen_reader_test.py build/aquarium

It runs itself again inside a private session bus, where the accessibility bus and
its registry start on demand, with a runtime folder of its own and no display: the
accessibility bus launcher binds its socket in $XDG_RUNTIME_DIR/at-spi and
announces the bus on the display's root window, and must touch neither the
desktop's nor another copy's. It starts its own X server (Xvfb) and the program,
and stops both at the end.
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

BOUND = 60  # seconds; the machines are small and shared
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def wait_for(condition, what, bound=BOUND):
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        # Let the bus deliver what it has, events included.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    raise TimeoutError(what)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def summary(node):
    """Role, name and checked state: what a screen reader says of a control. The role
    is AT-SPI's value, which a reader words in its own way and language: at-spi2 itself
    names the push button's role "push button" up to 2.54 and "button" from 2.56."""
    return (node.getRole(), node.name, "checked" in states(node))


def shown(summaries):
    """Summaries with each role by its name in AT-SPI's API, for a failure's message."""
    return [(role.value_name, *rest) for role, *rest in summaries]


def find_application(program_pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.get_process_id() == program_pid:
            return app
    return None


def window(app, role, name):
    for child in children(app):
        if child.getRole() == role and child.name == name:
            return child
    return None


def click(node, x_display):
    """Clicks the middle of a control, through the X server, as a user does."""
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2),
                    "click", "1"], check=True, env=x_display)


def key(name, x_display):
    subprocess.run(["xdotool", "key", name], check=True, env=x_display)


def check_main_window(app):
    main = wait_for(lambda: window(app, pyatspi.ROLE_FRAME, "Zembrula!!!"),
                    "the main window, a frame")
    nodes = children(main)
    button = pyatspi.ROLE_PUSH_BUTTON
    check([summary(n) for n in nodes] == [
        (pyatspi.ROLE_ANIMATION, "Aquarium", False),
        (button, "Start", False),
        (button, "Stop", False),
        (button, "SetParam1", False),
        (button, "SetParam2", False),
    ], f"main window: {shown(summary(n) for n in nodes)}")
    check("fish" in nodes[0].description, f"the panel's description: {nodes[0].description!r}")
    return main


def check_param1(app, main, x_display):
    click(children(main)[3], x_display)
    dialog = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "Param1"), "Param1 shown")
    nodes = children(dialog)
    # Qt's bridge gives a grouping the panel role, as for its own group boxes: a named
    # panel is read as the group its controls belong to.
    group = pyatspi.ROLE_PANEL
    groups = [(n.getRole(), n.name, [summary(row) for row in children(n)])
              for n in nodes if n.getRole() == group]
    radio = pyatspi.ROLE_RADIO_BUTTON
    check(groups == [
        (group, "Вид Рыбки", [(radio, "Золотая рыбка", True), (radio, "Карась", False),
                              (radio, "Синняя рыбка", False)]),
        (group, "Цвет воды", [(radio, "Темно-синий", True), (radio, "Голубой", False),
                              (radio, "Синий", False)]),
        (group, "Скорость рыбки", [(radio, "Быстрая", False), (radio, "Средняя", True),
                                   (radio, "Медленная", False)]),
    ], f"Param1's groups: {[(r.value_name, n, shown(rows)) for r, n, rows in groups]}")
    boxes = [summary(n) for n in nodes if n.getRole() != group]
    box = pyatspi.ROLE_CHECK_BOX
    check(boxes == [(box, "Сундук", True), (box, "Пузырьки", True),
                    (box, "Камешки", True), (pyatspi.ROLE_PUSH_BUTTON, "OK", False)],
          f"Param1's boxes and OK: {shown(boxes)}")
    key("Return", x_display)
    wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "Param1") is None
             or "showing" not in states(window(app, pyatspi.ROLE_DIALOG, "Param1")),
             "Param1 closed")


def check_param2(app, main, x_display):
    click(children(main)[4], x_display)
    dialog = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "Param2"), "Param2 shown")
    nodes = children(dialog)
    # Qt's bridge has no toggle-button role: a checkable button is a check box.
    toggle = pyatspi.ROLE_CHECK_BOX
    label = pyatspi.ROLE_LABEL
    expected = [(label, "Вид рыбки: ", False), (toggle, "Золотая рыбка", True),
                (toggle, "Карась", False), (toggle, "Синяя рыбка", False),
                (label, "Скорость рыбки: ", False), (toggle, "Быстрая", False),
                (toggle, "Средняя", True), (toggle, "Медленная", False),
                (label, "Цвет воды", False), (toggle, "Темно-синий", True),
                (toggle, "Голубой", False), (toggle, "Синий", False),
                (label, "Отображать:", False), (toggle, "Сундук", True),
                (toggle, "Пузырьки", True), (toggle, "Камешки", True),
                (pyatspi.ROLE_PUSH_BUTTON, "OK", False)]
    check([summary(n) for n in nodes] == expected, f"Param2: {shown(summary(n) for n in nodes)}")

    # Pressing "Карась" is announced: it is now pressed, and "Золотая рыбка" is not.
    heard = []

    def on_checked(event):
        heard.append((event.source.name, event.detail1))

    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    by_name = {n.name: n for n in nodes}
    click(by_name["Карась"], x_display)
    try:
        wait_for(lambda: len(heard) >= 2, "two changes of the checked state announced", 30)
    except TimeoutError:
        pass
    check(sorted(heard) == [("Золотая рыбка", 0), ("Карась", 1)], f"announced: {heard}")
    check("checked" in states(by_name["Карась"]), "Карась reads as pressed")
    check("checked" not in states(by_name["Золотая рыбка"]), "Золотая рыбка reads as released")
    heard.clear()
    click(by_name["Сундук"], x_display)
    try:
        wait_for(lambda: heard, "the chest's release announced", 30)
    except TimeoutError:
        pass
    check(heard == [("Сундук", 0)], f"announced: {heard}")
    pyatspi.Registry.deregisterEventListener(on_checked, "object:state-changed:checked")
    key("Return", x_display)


def press_by_action(node):
    """Runs a control's press action through the bus, as a screen reader does: the
    first action it offers, which must be the press."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names and names[0].lower() in ("press", "click"),
          f"{node.name}: the first action is not a press: {names}")
    if names:
        action.doAction(0)


def by_name_in(dialog):
    """The dialog's controls by name, the rows of its groups among them."""
    found = {}
    for node in children(dialog):
        found[node.name] = node
        for row in children(node):
            found[row.name] = row
    return found


def listen_for_checked():
    heard = []

    def on_checked(event):
        heard.append((event.source.name, event.detail1))

    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    return heard, lambda: pyatspi.Registry.deregisterEventListener(
        on_checked, "object:state-changed:checked")


def wait_heard(heard, count, what):
    try:
        wait_for(lambda: len(heard) >= count, what, 30)
    except TimeoutError:
        pass


def open_dialog(app, main, button, title, x_display):
    click(children(main)[button], x_display)
    return wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, title), f"{title} shown")


def close_with_return(app, title, x_display):
    key("Return", x_display)
    wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, title) is None
             or "showing" not in states(window(app, pyatspi.ROLE_DIALOG, title)),
             f"{title} closed")


def check_actions(app, main, x_display):
    """What a screen reader does: a row of "Param1" chosen, and toggles of "Param2"
    pressed, through their actions alone, each as a click would."""
    # "Param1": the action chooses "Синий"; OK applies it, and the dialog shown again
    # reads it back from the scene.
    controls = by_name_in(open_dialog(app, main, 3, "Param1", x_display))
    heard, stop_listening = listen_for_checked()
    press_by_action(controls["Синий"])
    wait_heard(heard, 2, "the row's choice announced")
    check(sorted(heard) == [("Синий", 1), ("Темно-синий", 0)], f"Param1 announced: {heard}")
    check("checked" in states(controls["Синий"]), "Синий reads as chosen")
    check("checked" not in states(controls["Темно-синий"]), "Темно-синий reads as left")
    close_with_return(app, "Param1", x_display)

    # "Param2", left by check_param2 with "Карась" pressed and "Сундук" released: the
    # group gives up "Карась" for "Синяя рыбка", and "Сундук" is pressed again.
    controls = by_name_in(open_dialog(app, main, 4, "Param2", x_display))
    check("checked" in states(controls["Синий"]), "Param2 shows the water Param1 chose")
    heard.clear()
    press_by_action(controls["Синяя рыбка"])
    wait_heard(heard, 2, "the toggles' changes announced")
    check(sorted(heard) == [("Карась", 0), ("Синяя рыбка", 1)], f"Param2 announced: {heard}")
    fish = [name for name in ("Золотая рыбка", "Карась", "Синяя рыбка")
            if "checked" in states(controls[name])]
    check(fish == ["Синяя рыбка"], f"pressed in the fish group: {fish}")
    heard.clear()
    press_by_action(controls["Сундук"])
    wait_heard(heard, 1, "the chest's press announced")
    check(heard == [("Сундук", 1)], f"announced: {heard}")
    stop_listening()
    close_with_return(app, "Param2", x_display)

    # The presses reached the scene: "Param1" reads the fish kind back from it.
    controls = by_name_in(open_dialog(app, main, 3, "Param1", x_display))
    check("checked" in states(controls["Синняя рыбка"]), "the scene has the blue fish")
    check("checked" in states(controls["Сундук"]), "the scene shows the chest")
    close_with_return(app, "Param1", x_display)


def run_on_private_bus(arguments):
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
        environment.update(XDG_RUNTIME_DIR=runtime, AQUARIUM_PRIVATE_BUS="1")
        bus = []
        if arguments[1:2] == ["runtime-folder"]:
            # The bus also listens where a systemd user session puts it, and libdbus
            # looks for it when no address is given: $XDG_RUNTIME_DIR/bus.
            configuration = os.path.join(runtime, "session.conf")
            with open(configuration, "w") as file:
                file.write("<busconfig><include>/usr/share/dbus-1/session.conf</include>"
                           f"<listen>unix:path={runtime}/bus</listen></busconfig>\n")
            bus = [f"--config-file={configuration}"]
        return subprocess.run(["dbus-run-session", *bus, "--", sys.executable, __file__,
                               *arguments], env=environment).returncode


def clients_of_the_session_bus():
    """The processes connected to the session bus, by the bus's own account."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def ask(method, arguments, reply):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method, arguments,
                             GLib.VariantType(reply), Gio.DBusCallFlags.NONE, -1,
                             None).unpack()[0]

    clients = set()
    for name in ask("ListNames", None, "(as)"):
        if name.startswith(":"):
            try:
                clients.add(ask("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                                "(u)"))
            except GLib.Error:  # gone meanwhile
                pass
    return clients


def announce_accessibility_bus(display):
    """Starts the accessibility bus launcher with the display, as a desktop session
    does: it announces the bus on the display's root window (AT_SPI_BUS)."""
    subprocess.run(["dbus-update-activation-environment", f"DISPLAY={display}"], check=True)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                   check=True, stdout=subprocess.DEVNULL)
    wait_for(lambda: b"AT_SPI_BUS(STRING)" in subprocess.run(
        ["xprop", "-display", display, "-root", "AT_SPI_BUS"], capture_output=True).stdout,
        "the accessibility bus announced on the root window")


def stop(process):
    process.terminate()
    try:
        process.wait(BOUND)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise


def main(program, bus):
    """bus: where the program finds the accessibility bus:
    "session", on the screen reader's session bus, given by its address;
    "runtime-folder", on that bus given by its place alone, $XDG_RUNTIME_DIR/bus,
        as in a systemd user session;
    "announced", with no session bus, through the accessibility bus announced on
        the display, as for a program run over ssh -X or as another user;
    "announced-over-session", on the session bus given, though the display
        announces the accessibility bus too.
    Where the program has a session bus, it must be a client of it: the desktop's
    settings are read there."""
    if bus == "announced" and qt_version() < (6, 8):
        print(f"Skipped: Qt {'.'.join(map(str, qt_version()))}'s AT-SPI bridge does not "
              "register on an accessibility bus given without a session bus")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o700)
        # -noreset: the announcement outlives the launcher's own connection.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                   "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.PIPE)
        program_process = None
        try:
            display = ":" + server.stdout.readline().decode().strip()
            x_display = dict(os.environ, DISPLAY=display)
            program_environment = dict(x_display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=folder,
                                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            if bus in ("announced", "announced-over-session"):
                announce_accessibility_bus(display)
            if bus in ("announced", "runtime-folder"):
                del program_environment["DBUS_SESSION_BUS_ADDRESS"]
            if bus == "runtime-folder":
                program_environment["XDG_RUNTIME_DIR"] = os.environ["XDG_RUNTIME_DIR"]
            program_process = subprocess.Popen([program], env=program_environment)
            app = wait_for(lambda: find_application(program_process.pid),
                           "the program on the accessibility bus")
            if bus != "announced":
                check(program_process.pid in clients_of_the_session_bus(),
                      "the program is not a client of its session bus")
            main_window = check_main_window(app)
            check_param1(app, main_window, x_display)
            check_param2(app, main_window, x_display)
            check_actions(app, main_window, x_display)
        finally:
            # Each cleanup on its own, so that a program that will not stop still
            # leaves no X server behind.
            try:
                if program_process is not None:
                    stop(program_process)
            finally:
                stop(server)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")
    print("The screen reader hears every control as it is.")


SKIPPED = 77


def qt_version():
    """The Qt the program is built with, as the build gives it: AQUARIUM_QT_VERSION."""
    return tuple(int(part) for part in os.environ["AQUARIUM_QT_VERSION"].split("."))


if __name__ == "__main__":
    if os.environ.get("AQUARIUM_PRIVATE_BUS") == "1":
        main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "session")
    else:
        sys.exit(run_on_private_bus(sys.argv[1:]))
