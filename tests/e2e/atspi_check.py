"""Drives the running program through AT-SPI as a screen reader user would and
checks what it is told: the tree's roles and names, a calculation typed and
pressed through EditableText and Action, the result box read back, and the
credit link's action.

Usage: atspi_check.py OPENED_FILE   (where the xdg-open stub records its argument)
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
passed = 0


def check(what, actual, expected):
    global passed
    if actual == expected:
        passed += 1
    else:
        failures.append(f"{what}: got {actual!r}, expected {expected!r}")


def wait_for(find, what, timeout=30.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = find()
        # The tree changed under the lookup: an object went between the
        # listing of its parent's children and the question to it.
        except (AttributeError, LookupError, GLib.GError):
            found = None
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit(f"FAILED: {what} did not appear within {timeout} s")


def check_settled(what, read, expected, timeout=30.0):
    """Checks what read() gives once it gives expected, or its last answer
    after timeout s: on a loaded machine the program registers an object's
    children some time after the object itself."""
    end = time.time() + timeout
    while True:
        try:
            got = read()
        except (AttributeError, LookupError, GLib.GError):
            got = None
        if got == expected or time.time() >= end:
            break
        time.sleep(0.05)
    check(what, got, expected)


def app():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == "yuanfen":
            return candidate
    return None


def children(accessible):
    # A child that went away since childCount was read comes back as None.
    found = (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    return [child for child in found if child is not None]


def by_role(root, role):
    return [c for c in children(root) if c.getRole() == role]


def descendants(root, role):
    found = []
    for child in children(root):
        if child.getRole() == role:
            found.append(child)
        found += descendants(child, role)
    return found


def actions(accessible):
    action = accessible.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do(accessible, name):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise SystemExit(f"FAILED: no action {name!r} on {accessible.name!r}")


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def main():
    opened_file = sys.argv[1]
    application = wait_for(app, "the program on the accessibility bus")
    window = wait_for(lambda: by_role(application, pyatspi.ROLE_FRAME), "the window")[0]

    # Roles by their constants: their names differ between AT-SPI releases
    # ("push button" became "button").
    check("window role", window.getRole(), pyatspi.ROLE_FRAME)
    check("window name", window.name, "缘分测试 - 愿天下有情人终成眷属    v1.1")
    check_settled("the tree under the window",
                  lambda: [(c.getRole(), c.name) for c in children(window)],
                  [(pyatspi.ROLE_LABEL, "男生姓名:"), (pyatspi.ROLE_LABEL, "女生姓名:"),
                   (pyatspi.ROLE_LINK, "by Tarvendel"), (pyatspi.ROLE_TEXT, "男生姓名"),
                   (pyatspi.ROLE_TEXT, "女生姓名"), (pyatspi.ROLE_PUSH_BUTTON, "测试缘分")])

    boy, girl = by_role(window, pyatspi.ROLE_TEXT)
    button = by_role(window, pyatspi.ROLE_PUSH_BUTTON)[0]
    link = by_role(window, pyatspi.ROLE_LINK)[0]
    check("button actions", actions(button)[0], "Press")
    check("link actions", actions(link)[0], "Press")
    check("link description", link.description, os.environ["YUANFEN_EXPECTED_PAGE"])
    check("label for the boy's box",
          [r.getTarget(0).name for r in boy.getRelationSet()
           if r.getRelationType() == pyatspi.RELATION_LABELLED_BY], ["男生姓名:"])

    windows = application.childCount
    boy.queryEditableText().setTextContents("张三")
    girl.queryEditableText().setTextContents("李四")
    check("boy's text", text_of(boy), "张三")
    do(button, "Press")

    box = wait_for(lambda: by_role(application, pyatspi.ROLE_ALERT), "the result box")[0]
    check("box name", box.name, "缘分测试 - 测试结果")
    check_settled("box icon", lambda: [i.name for i in by_role(box, pyatspi.ROLE_IMAGE)], ["信息"])
    check_settled("box text", lambda: [l.name for l in by_role(box, pyatspi.ROLE_LABEL)],
                  ["缘分指数: 9%\n\n有点距离, 没关系, 加油哈. 还可以努力追求."])
    check_settled("box buttons",
                  lambda: [b.name for b in descendants(box, pyatspi.ROLE_PUSH_BUTTON)], ["OK"])
    ok = descendants(box, pyatspi.ROLE_PUSH_BUTTON)
    do(ok[0], "Press")
    # Counted, not listed: a listing could ask the closing box its role just
    # as it goes, and the program would say on stderr that it has no such object.
    wait_for(lambda: application.childCount == windows, "the box closing")
    check("the boxes keep the names", (text_of(boy), text_of(girl)), ("张三", "李四"))

    do(link, "Press")
    wait_for(lambda: os.path.exists(opened_file) and open(opened_file).read(), "the page opening")
    with open(opened_file, encoding="utf-8") as f:
        check("page opened", f.read().splitlines(), [os.environ["YUANFEN_EXPECTED_PAGE"]])

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"at-spi: {passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
