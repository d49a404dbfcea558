"""The page in headless Chromium, served from a private 127.0.0.1 server:
what it shows, how it answers the keyboard, its shared links, its layout on
a phone, the "nothing" outcome, a long fold, what it loads, and a core that
cannot start. Expected texts are written out here, byte for byte.

Usage: python3 page_test.py SITE MAKER_PAGE TEST
"""
import json
import sys
from pathlib import Path
from urllib.parse import urlsplit

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(Path(__file__).parent))
import browser  # noqa: E402

CAPTION = "缘分测试 - 愿天下有情人终成眷属    v1.1"
VERSION = "1.1.0"
RESULT_TITLE = "缘分测试 - 测试结果"
ERROR_TITLE = "出错啦..."
MERGE_ERROR = "合并出错, 请检查输入是否正确.\n也许你应该全填中文名, 或者全填英文名."
ZHANG_LI = "缘分指数: 9%\n\n有点距离, 没关系, 加油哈. 还可以努力追求."
ROMEO_JULIET = "缘分指数: 94%\n\n令人羡慕的缘分. 可要好好珍惜啊."
TOM_MARY = "缘分指数: 14%\n\n有点距离, 没关系, 加油哈. 还可以努力追求."
# 16384 A and 16382 B: the longest fold there is.
LONGEST = "缘分指数: 44%\n\n不多说了, 好好把握."
ZHANG_LI_QUERY = "?boy=%E5%BC%A0%E4%B8%89&girl=%E6%9D%8E%E5%9B%9B"

# The window's controls in twips: left, top, width, height.
TWIPS = {
    "shpLeft": (0, 0, 1575, 2175),
    "lblBoyName": (1755, 285, 975, 255),
    "lblGirlName": (1755, 780, 975, 255),
    "lblBack": (0, 1515, 1575, 345),
    "lblPresent": (0, 1605, 1575, 225),
    "txtBoyName": (2685, 240, 2895, 270),
    "txtGirlName": (2685, 735, 2895, 270),
    "cmdCalc": (2685, 1485, 2895, 375),
}

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def check_that(what, ok):
    if not ok:
        failures.append(what)


class Page:
    def __init__(self, driver, address, maker_page):
        self.driver = driver
        self.address = address
        self.maker_page = maker_page

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, query=""):
        self.driver.get(f"{self.address}/index.html{query}")
        browser.wait(self.driver, "the page's script", lambda d: self.js(
            "return document.readyState === 'complete'"))

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def active(self):
        return self.js("return document.activeElement.id")

    def idle(self):
        browser.wait(self.driver, "the calculation to end",
                     lambda d: self.js("return !document.getElementById('cmdCalc').hasAttribute('aria-disabled')"))

    def box(self):
        """The open box, as a screen reader would find it, once it is open."""
        browser.wait(self.driver, "a box", lambda d: self.js("return document.getElementById('box').open"))
        return self.js("""
            const box = document.getElementById('box');
            const by = (attribute) => document.getElementById(box.getAttribute(attribute));
            const icon = document.getElementById('boxIcon');
            return {role: box.getAttribute('role'), title: by('aria-labelledby').textContent,
                    text: by('aria-describedby').innerText, icon: icon.getAttribute('aria-label'),
                    iconRole: icon.getAttribute('role'), focus: document.activeElement.id,
                    ok: document.getElementById('boxOk').textContent};""")

    def closed(self):
        browser.wait(self.driver, "the box to close", lambda d: not self.js(
            "return document.getElementById('box').open"))

    def type_names(self, boy, girl):
        for name, value in (("txtBoyName", boy), ("txtGirlName", girl)):
            self.element(name).clear()
            self.element(name).send_keys(value)

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def count_boxes(self):
        """From now on, window.boxesOpened counts the box's openings."""
        self.js("""
            window.boxesOpened = 0;
            new MutationObserver(() => { if (document.getElementById('box').open) ++window.boxesOpened; })
                .observe(document.getElementById('box'), {attributes: true, attributeFilter: ['open']});""")


def check_box(page, what, title, text, icon):
    box = page.box()
    check(f"{what}: role", box["role"], "alertdialog")
    check(f"{what}: title", box["title"], title)
    check(f"{what}: text", box["text"], text)
    check(f"{what}: icon", (box["icon"], box["iconRole"]), (icon, "img"))
    check(f"{what}: focus in the box", box["focus"], "boxOk")
    check(f"{what}: button", box["ok"], "OK")


def test_look(page):
    page.open()
    texts = page.js("""
        const text = (selector) => document.querySelector(selector).textContent;
        return [text('title'), text('h1'), text('label[for=txtBoyName]'), text('label[for=txtGirlName]'),
                text('#cmdCalc'), text('#lblPresent')];""")
    check("captions", texts, [CAPTION, CAPTION, "男生姓名:", "女生姓名:", "=> 测试缘分 <=", "by Tarvendel"])
    link = page.element("lblPresent")
    check("the credit link", (link.get_attribute("href"), link.get_attribute("target")),
          (page.maker_page or f"{page.address}/about.html", "_blank"))
    for name in ("txtBoyName", "txtGirlName"):
        check(f"{name} holds at most", page.element(name).get_attribute("maxLength"), "32767")
    check("the heart", page.js("""
        const heart = document.getElementById('imgLeft');
        return [heart.complete, heart.naturalWidth, heart.naturalHeight, new URL(heart.src).pathname];"""),
        [True, 32, 32, "/heart.svg"])
    check("focus at the start", page.active(), "txtBoyName")
    colours = page.js("""
        const colour = (id) => getComputedStyle(document.getElementById(id)).backgroundColor;
        return [colour('client'), colour('shpLeft'), colour('lblBack'),
                getComputedStyle(document.getElementById('lblBoyName')).color,
                getComputedStyle(document.getElementById('lblBoyName')).fontWeight];""")
    check("grey window, white panel, grey band, white bold labels", colours,
          ["rgb(128, 128, 128)", "rgb(255, 255, 255)", "rgb(128, 128, 128)", "rgb(255, 255, 255)", "700"])

    # The window's arrangement at its proportions, at two screen widths.
    for width in (1024, 700):
        page.driver.set_window_size(width, 768)
        rects = page.js("""
            const origin = document.getElementById('client').getBoundingClientRect();
            const rects = {client: [0, 0, origin.width, origin.height]};
            for (const id of arguments[0]) {
                const r = document.getElementById(id).getBoundingClientRect();
                rects[id] = [r.left - origin.left, r.top - origin.top, r.width, r.height];
            }
            return rects;""", list(TWIPS))
        client = rects["client"]
        check_that(f"at {width} px the window keeps 385 x 137: {client}",
                   abs(client[2] / client[3] - 385 / 137) < 0.01)
        twip = client[2] / 5775
        for name, twips in TWIPS.items():
            expected = [t * twip for t in twips]
            check_that(f"at {width} px {name} lies at {rects[name]}, expected {expected}",
                       all(abs(a - e) < 1 for a, e in zip(rects[name], expected)))


def test_about(page):
    """The about page the credit leads to when the build names no other: it
    loads from the site and from a folder, fetching nothing else."""
    requests(page)
    for address in (f"{page.address}/about.html", Path(page.site, "about.html").resolve().as_uri()):
        page.driver.get(address)
        shown = page.js("""
            const text = (id) => document.getElementById(id).textContent;
            return [document.title, text('credit'), text('version'), text('source'), text('licence')];""")
        check(f"{address}: title, credit and version", shown[:3], ["关于缘分测试", "by Tarvendel", VERSION])
        check_that(f"{address}: the source it came from: {shown[3]!r}",
                   shown[3].startswith(f"本程序构建自 yuanfen {VERSION} 的"))
        check_that(f"{address}: the MIT licence in full",
                   shown[4].startswith("MIT License") and "THE SOFTWARE IS PROVIDED \"AS IS\"" in shown[4])
        if page.maker_page:
            check("the maker's page on the about page",
                  page.js("return [...document.links].map((a) => a.href)"), [page.maker_page])
        asked = [url.geturl() for url in requests(page)]
        check(f"{address}: what it loads", asked, [address])


def test_names(page):
    page.open()
    for boy, girl, title, text, icon in (
            ("张三", "李四", RESULT_TITLE, ZHANG_LI, "信息"),
            ("Romeo", "Juliet", RESULT_TITLE, ROMEO_JULIET, "信息"),
            ("TOM", "李四", ERROR_TITLE, MERGE_ERROR, "警告")):
        page.type_names(boy, girl)
        page.element("cmdCalc").click()
        check_box(page, f"{boy} and {girl}", title, text, icon)
        check(f"{boy} and {girl}: CR LF as line breaks",
              page.js("return document.querySelectorAll('#boxText br').length"), text.count("\n"))
        page.element("boxOk").click()
        page.closed()
        check(f"{boy} and {girl}: the names stay", [page.element("txtBoyName").get_attribute("value"),
                                                    page.element("txtGirlName").get_attribute("value")], [boy, girl])


def test_keyboard(page):
    page.open()
    check("focus at the start", page.active(), "txtBoyName")
    order = []
    for _ in range(3):
        page.press(Keys.TAB)
        order.append(page.active())
    check("Tab order", order, ["txtGirlName", "cmdCalc", "lblPresent"])
    ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    check("Shift+Tab", page.active(), "cmdCalc")

    page.type_names("张三", "李四")
    # Enter in either box and Enter or Space on the button calculate; Enter,
    # Escape and OK each close the box, and the focus goes back where it was.
    for start, key, close in (("txtBoyName", Keys.ENTER, Keys.ENTER), ("txtGirlName", Keys.ENTER, Keys.ESCAPE),
                              ("cmdCalc", Keys.SPACE, "OK"), ("cmdCalc", Keys.ENTER, Keys.ENTER)):
        what = f"{start}, {key!r}, closed with {close!r}"
        page.js("document.getElementById(arguments[0]).focus()", start)
        page.press(key)
        check_box(page, what, RESULT_TITLE, ZHANG_LI, "信息")
        if close == "OK":
            page.element("boxOk").click()
        else:
            page.press(close)
        page.closed()
        check(f"{what}: the focus after", page.active(), start)


def test_share(page):
    page.open()
    page.type_names("张三", "李四")
    page.press(Keys.ENTER)
    page.box()
    check("the address after a calculation", page.js("return location.search"), ZHANG_LI_QUERY)
    page.press(Keys.ENTER)
    page.closed()

    page.open(ZHANG_LI_QUERY)
    check_box(page, "the shared link", RESULT_TITLE, ZHANG_LI, "信息")
    check("the names from the link", page.js(
        "return [document.getElementById('txtBoyName').value, document.getElementById('txtGirlName').value]"),
        ["张三", "李四"])
    page.press(Keys.ENTER)
    page.closed()
    check("focus after the link's box", page.active(), "txtBoyName")

    # A lone surrogate goes out as WTF-8 and comes back as the same code unit.
    units = "return [...document.getElementById('txtBoyName').value].map((c) => c.charCodeAt(0))"
    page.js("document.getElementById('txtBoyName').value = '\\ud800TOM';"
            "document.getElementById('txtGirlName').value = 'MARY';")
    page.element("cmdCalc").click()
    check_box(page, "a lone surrogate", ERROR_TITLE, MERGE_ERROR, "警告")
    query = page.js("return location.search")
    check("the address of a lone surrogate", query, "?boy=%ED%A0%80TOM&girl=MARY")
    page.open(query)
    check_box(page, "a lone surrogate's link", ERROR_TITLE, MERGE_ERROR, "警告")
    check("the lone surrogate, back", page.js(units), [0xD800, ord("T"), ord("O"), ord("M")])

    # Links whose names cannot be filled in as they are: a box says so.
    for query, text in (
            ("?boy=%FF&girl=MARY", "链接里的名字不是有效的 UTF-8 编码, 没有填入."),
            ("?boy=" + "A" * 32768 + "&girl=MARY", "链接里的名字超过 32767 个字符, 没有填入."),
            ("?boy=TOM%0A&girl=MARY", "链接里的名字含有换行, 姓名框放不下, 没有填入.")):
        page.open(query)
        check_box(page, f"the link {query[:30]}", ERROR_TITLE, text, "警告")
        check(f"the link {query[:30]}: nothing filled in", page.js(
            "return [document.getElementById('txtBoyName').value, document.getElementById('txtGirlName').value]"),
            ["", ""])


def test_narrow(page):
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    page.open()
    layout = page.js("""
        const rect = (id) => document.getElementById(id).getBoundingClientRect();
        const ids = ['imgLeft', 'lblPresent', 'lblBoyName', 'txtBoyName', 'lblGirlName', 'txtGirlName', 'cmdCalc'];
        return {scroll: document.documentElement.scrollWidth, width: innerWidth,
                rects: ids.map((id) => { const r = rect(id); return [id, r.left, r.top, r.right, r.bottom]; })};""")
    check("no sideways scrolling", layout["scroll"], layout["width"])
    rects = layout["rects"]
    for (upper, *a), (lower, *b) in zip(rects, rects[1:]):
        check_that(f"{lower} lies below {upper}: {a} then {b}", b[1] >= a[3] - 0.5)
    for name, left, top, right, bottom in rects:
        check_that(f"{name} lies within the screen: {left}..{right}", left >= 0 and right <= layout["width"])
    for name, left, top, right, bottom in rects[3:]:
        if name.startswith(("txt", "cmd")):
            check_that(f"{name} spans the screen: {right - left} px", right - left >= layout["width"] - 40)
    page.type_names("张三", "李四")
    page.press(Keys.ENTER)
    check_box(page, "on a phone", RESULT_TITLE, ZHANG_LI, "信息")
    box = page.js("const r = document.getElementById('box').getBoundingClientRect(); return [r.left, r.right];")
    check_that(f"the box fits the screen: {box}", box[0] >= 0 and box[1] <= layout["width"])


def test_nothing(page):
    page.open()
    page.count_boxes()
    for boy, girl, query in (("", "MARY", "?boy=&girl=MARY"), ("张三", "", "?boy=%E5%BC%A0%E4%B8%89&girl="),
                             (" ", "！", "?boy=%20&girl=%EF%BC%81")):
        page.type_names(boy, girl)
        page.element("cmdCalc").click()
        page.idle()
        check(f"{boy!r} and {girl!r}: the address", page.js("return location.search"), query)
    page.open("?boy=&girl=")
    page.count_boxes()
    page.idle()
    # A box for any of them would have opened before its answer came back.
    check("boxes opened for nothing", page.js("return window.boxesOpened"), 0)
    page.type_names("TOM", "MARY")
    page.element("cmdCalc").click()
    check_box(page, "after nothing", RESULT_TITLE, TOM_MARY, "信息")


def test_long_fold(page):
    page.open()
    page.count_boxes()
    # Both presses and the typing run while the core works: the page is not
    # held up, and the second press finds the button busy.
    state = page.js("""
        const boy = document.getElementById('txtBoyName'), girl = document.getElementById('txtGirlName');
        const calc = document.getElementById('cmdCalc');
        boy.value = 'A'.repeat(16384);
        girl.value = 'B'.repeat(16382);
        calc.click();
        const during = [calc.getAttribute('aria-disabled'), document.getElementById('box').open];
        calc.click();
        boy.value = 'TOM';
        girl.value = 'MARY';
        return during;""")
    check("while the core folds", state, ["true", False])
    check_that("the core runs in a worker", any(
        t["type"] == "worker" for t in page.driver.execute_cdp_cmd("Target.getTargets", {})["targetInfos"]))
    check_box(page, "the longest fold", RESULT_TITLE, LONGEST, "信息")
    page.press(Keys.ENTER)
    page.closed()
    page.element("cmdCalc").click()
    check_box(page, "the press after it", RESULT_TITLE, TOM_MARY, "信息")
    check("boxes opened", page.js("return window.boxesOpened"), 2)


def requests(page):
    """The addresses the page asked for since the last call, the worker's included."""
    urls = []
    for entry in page.driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            # The browser's own pages (its new tab page) ask for their parts too.
            document = urlsplit(message["params"].get("documentURL", ""))
            if not document.scheme.startswith(("chrome", "devtools")):
                urls.append(urlsplit(message["params"]["request"]["url"]))
        elif message["method"] == "Network.webSocketCreated":
            urls.append(urlsplit(message["params"]["url"]))
    return [url for url in urls if url.scheme not in ("data", "blob")]


def test_origins(page):
    requests(page)
    page.open(ZHANG_LI_QUERY)
    check_box(page, "served", RESULT_TITLE, ZHANG_LI, "信息")
    origin = urlsplit(page.address)
    asked = requests(page)
    check("requests to another origin",
          [url.geturl() for url in asked if (url.scheme, url.netloc) != (origin.scheme, origin.netloc)], [])
    check_that(f"the page's own files are among the requests: {[url.path for url in asked]}",
               {"/index.html", "/yuanfen.css", "/yuanfen.js", "/share.js", "/heart.svg"} <=
               {url.path for url in asked})

    # From a plain folder, with no server at all.
    page.driver.get(Path(page.site, "index.html").resolve().as_uri() + ZHANG_LI_QUERY)
    check_box(page, "from a folder", RESULT_TITLE, ZHANG_LI, "信息")
    asked = requests(page)
    check("from a folder, requests for other than files", [url.geturl() for url in asked if url.scheme != "file"], [])
    check_that(f"from a folder, the page's own files are among the requests: {[url.path for url in asked]}",
               {"index.html", "yuanfen.css", "yuanfen.js", "share.js", "heart.svg"} <=
               {Path(url.path).name for url in asked})


def test_core_failed(page):
    core_failed = "计算部分无法启动, 不能测试缘分.\n请换用支持 WebAssembly 和 Web Worker 的浏览器."
    for what, script in (
            ("no workers", "window.Worker = function () { throw new Error('no workers here'); };"),
            ("no WebAssembly in the worker",
             "const RealBlob = Blob; window.Blob = function (parts, options) {"
             " return new RealBlob(['self.WebAssembly = undefined;\\n', ...parts], options); };")):
        added = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        page.open()
        check_box(page, what, ERROR_TITLE, core_failed, "错误")
        page.press(Keys.ENTER)
        page.closed()
        page.type_names("TOM", "MARY")
        page.element("cmdCalc").click()
        check_box(page, f"{what}, after a press", ERROR_TITLE, core_failed, "错误")
        page.press(Keys.ESCAPE)
        page.closed()
        page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


TESTS = {name[len("test_"):]: test for name, test in globals().items() if name.startswith("test_")}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in TESTS:
        sys.exit(f"usage: page_test.py SITE MAKER_PAGE TEST, with TEST one of {', '.join(TESTS)}")
    site, maker_page, name = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    with browser.server(site) as address, browser.chromium() as driver:
        page = Page(driver, address, maker_page)
        page.site = site
        TESTS[name](page)
        errors = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if name != "core_failed":
            check("errors in the browser's console", errors, [])
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"{name}: {'failed' if failures else 'passed'}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
