"""The page in headless Chromium, served from a private 127.0.0.1 server:
what it shows, how it answers the keyboard, its shared links, its layout on
a phone, the "nothing" outcome, a long fold, what it loads, and a core that
cannot start. Expected texts are written out here, byte for byte.

Usage: python3 page_test.py SITE MAKER_PAGE TEST
"""
import json
import sys
from pathlib import Path
from urllib.parse import urljoin, urlsplit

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
    # The tab keeps the caption's blanks, as no-break spaces.
    check("captions", texts, [CAPTION.replace(" ", "\u00a0"), CAPTION, "男生姓名:", "女生姓名:", "=> 测试缘分 <=",
                              "by Tarvendel"])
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
        # Each line a text of its own between line breaks, with no CR or LF left in it.
        check(f"{boy} and {girl}: CR LF as line breaks", page.js("""
            return [...document.getElementById('boxText').childNodes].map(
                (node) => node.nodeType === Node.TEXT_NODE ? node.data : node.nodeName);"""),
              [part for i, line in enumerate(text.split("\n")) for part in (["BR"] if i else []) + [line]])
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

    # The address holds the names that were folded, not those typed meanwhile.
    page.js("""
        const boy = document.getElementById('txtBoyName'), girl = document.getElementById('txtGirlName');
        boy.value = '张三';
        girl.value = '李四';
        document.getElementById('cmdCalc').click();
        boy.value = 'TOM';
        girl.value = 'MARY';""")
    check_box(page, "names changed during the fold", RESULT_TITLE, ZHANG_LI, "信息")
    check("the address after names changed during the fold", page.js("return location.search"), ZHANG_LI_QUERY)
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


def test_scale(page):
    """The box is drawn at the window's scale: its text, title and OK are the
    size of the window's labels (9 pt, 12 px at 1x, in the Qt window both),
    at every size the page grows to, and where the screen is wide enough,
    each line of its text is one line."""
    for width, height, mobile in ((1024, 768, False), (1280, 800, False), (1920, 1080, False), (360, 740, True)):
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        page.open(ZHANG_LI_QUERY)
        page.box()
        sizes = page.js("""
            const size = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
            const text = document.getElementById('boxText');
            const lines = [...text.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE && node.data)
                .map((node) => { const range = document.createRange(); range.selectNodeContents(node);
                                 return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size; });
            // Where a line wraps: the characters that begin a new row, and what stands before each.
            const wraps = [];
            for (const node of text.childNodes) {
                if (node.nodeType !== Node.TEXT_NODE) continue;
                let top = null;
                for (let i = 0; i < node.data.length; ++i) {
                    const range = document.createRange();
                    range.setStart(node, i);
                    range.setEnd(node, i + 1);
                    const rect = range.getClientRects()[0];
                    if (!rect || rect.width === 0) continue;
                    if (top !== null && rect.top > top + 1) wraps.push(node.data.slice(Math.max(0, i - 2), i));
                    top = rect.top;
                }
            }
            const box = document.getElementById('box').getBoundingClientRect();
            return {label: size('lblBoyName'), text: size('boxText'), title: size('boxTitle'), ok: size('boxOk'),
                    lines, wraps, box: [box.left, box.right]};""")
        what = f"at {width} x {height}"
        check(f"{what}: the box's text, title and OK against the label", [sizes["text"], sizes["title"], sizes["ok"]],
              [sizes["label"]] * 3)
        if not mobile:
            check(f"{what}: each line of the box's text on one line", sizes["lines"], [1, 1])
        check_that(f"{what}: the box's text wraps only after a phrase: before each wrap {sizes['wraps']}",
                   all(before.endswith((", ", ". ")) for before in sizes["wraps"]))
        check_that(f"{what}: the box within the screen: {sizes['box']}", sizes["box"][0] >= 0 and sizes["box"][1] <= width)
        if width >= 1920:
            check_that(f"{what}: the window is drawn larger than at 1x: {sizes['label']} px", sizes["label"] >= 24)
        page.press(Keys.ENTER)
        page.closed()


def shown(page, name):
    return page.js("return document.getElementById(arguments[0]).checkVisibility()", name)


def test_share_offer(page):
    """After a calculation the page offers its link on its own origin: the
    browser's own sharing where there is one, else the clipboard."""
    origin = page.address
    page.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page.open()
    check_that("no offer before a calculation", not shown(page, "share"))
    page.type_names("张三", "李四")
    page.press(Keys.ENTER)
    page.box()
    page.press(Keys.ENTER)
    page.closed()
    link = f"{origin}/index.html{ZHANG_LI_QUERY}"
    check("the offer, where the browser cannot share", [shown(page, "cmdShare"), page.element("cmdShare").accessible_name],
          [True, "复制链接"])
    page.element("cmdShare").click()
    browser.wait(page.driver, "the link to be copied", lambda d: page.element("shareStatus").text)
    check("what the page says after copying", page.element("shareStatus").text, "链接已复制, 发给对方即可.")
    check("the link on the clipboard", page.driver.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0](String(e)))"), link)

    # A browser that shares, stubbed: it is handed the link, and a refusal
    # other than the user's own falls back to copying.
    added = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.shared = [];
        navigator.share = (data) => { window.shared.push(data);
            return window.refuse ? Promise.reject(new DOMException('no', window.refuse)) : Promise.resolve(); };"""})
    page.open(ZHANG_LI_QUERY)
    page.box()
    page.press(Keys.ENTER)
    page.closed()
    check("the offer, where the browser shares", page.element("cmdShare").accessible_name, "分享")
    page.js("navigator.clipboard.writeText('')")
    for refusal, status, copied in ((None, "", ""), ("AbortError", "", ""),
                                    ("NotAllowedError", "链接已复制, 发给对方即可.", link)):
        page.js("window.refuse = arguments[0]; window.shared = [];"
                "document.getElementById('shareStatus').textContent = '';", refusal)
        page.element("cmdShare").click()
        browser.wait(page.driver, "the page to share", lambda d: page.js("return window.shared.length"))
        if status:
            browser.wait(page.driver, "the copy after the refusal", lambda d: page.element("shareStatus").text)
        check(f"shared, then refused with {refusal}", [page.js("return window.shared[0].url"),
                                                      page.element("shareStatus").text], [link, status])
        check(f"refused with {refusal}: the clipboard", page.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0](String(e)))"), copied)
    page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})

    # A clipboard the page may not write: it says where the link is instead.
    page.driver.execute_cdp_cmd("Browser.resetPermissions", {})
    page.driver.execute_cdp_cmd("Browser.setPermission", {
        "origin": origin, "permission": {"name": "clipboard-write"}, "setting": "denied"})
    page.open(ZHANG_LI_QUERY)
    page.box()
    page.press(Keys.ENTER)
    page.closed()
    page.element("cmdShare").click()
    browser.wait(page.driver, "the page to try the clipboard", lambda d: page.element("shareStatus").text)
    check("a clipboard refused", page.element("shareStatus").text, "无法复制链接, 请从地址栏复制.")

    # The longest link offered is 8192 bytes, and the project's server takes
    # it; one byte more, and the page neither offers nor writes it.
    base = f"{origin}/index.html?boy=&girl="
    for extra, offered in ((0, True), (1, False)):
        girl = "A" * (8192 - len(base) + extra)
        page.open()
        page.type_names("", girl)
        page.element("cmdCalc").click()
        page.idle()
        expected = f"{base}{girl}"
        if offered:
            check("the longest link: offered and in the address",
                  [shown(page, "cmdShare"), page.js("return location.href")], [True, expected])
            page.open(f"?boy=&girl={girl}")
            page.idle()
            check("the longest link, opened", page.element("txtGirlName").get_attribute("value"), girl)
        else:
            check("a link one byte longer: not offered, the address without it, and why",
                  [shown(page, "cmdShare"), page.js("return location.href"), page.element("shareStatus").text],
                  [False, f"{origin}/index.html", "这两个名字的链接超过 8 KiB, 常见的网站服务器不接受, 所以不提供分享."])

    # After the link that was too long, a short one is offered again, and what
    # the page said of the long one goes.
    page.type_names("张三", "李四")
    page.element("cmdCalc").click()
    page.box()
    page.press(Keys.ENTER)
    page.closed()
    check("a short link after one too long: offered, in the address, nothing said",
          [shown(page, "cmdShare"), page.js("return location.href"), page.element("shareStatus").text],
          [True, link, ""])


def test_touch(page):
    """On a phone every control, the share button and the box's OK take a
    finger: a 44 x 44 px square round each one's middle lands on it."""
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    page.open(ZHANG_LI_QUERY)
    page.box()
    hits = """
        const element = document.getElementById(arguments[0]);
        element.scrollIntoView({block: 'center'});
        const r = element.getBoundingClientRect();
        const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        const misses = [];
        for (const dx of [-21.5, 0, 21.5]) for (const dy of [-21.5, 0, 21.5]) {
            const found = document.elementFromPoint(x + dx, y + dy);
            if (!element.contains(found)) misses.push([dx, dy, found && found.id]);
        }
        return misses;"""
    check("the box's OK: a finger's reach", page.js(hits, "boxOk"), [])
    page.press(Keys.ENTER)
    page.closed()
    for name in ("txtBoyName", "txtGirlName", "cmdCalc", "lblPresent", "cmdShare"):
        check(f"{name}: a finger's reach", page.js(hits, name), [])
    check("no sideways scrolling", page.js("return document.documentElement.scrollWidth - innerWidth"), 0)


def png_size(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def test_manifest(page):
    """Served, the page can be installed: Chromium reads its manifest without
    a complaint and finds nothing against installing it; the icons are PNGs
    of the sizes they claim."""
    page.open()
    browser.wait(page.driver, "the service worker", lambda d: page.driver.execute_async_script(
        "navigator.serviceWorker.ready.then(() => arguments[0](true))"))
    manifest = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
    check("the manifest's errors", manifest["errors"], [])
    check("the manifest's address", urlsplit(manifest["url"]).path, "/yuanfen.webmanifest")
    # The text Chromium fetched, or where a later one leaves that out, what it parsed.
    if manifest.get("data"):
        data = json.loads(manifest["data"])
        display = data.get("display")
        icons = [(icon.get("type"), icon.get("sizes"), "/" + icon["src"]) for icon in data["icons"]]
        start = urljoin(manifest["url"], data["start_url"])
    else:
        data = manifest["manifest"]
        display = {"kStandalone": "standalone", "kMinimalUi": "minimal-ui"}.get(data.get("display"))
        icons = [(icon.get("type"), icon.get("sizes"), urlsplit(icon["url"]).path) for icon in data["icons"]]
        start = data["startUrl"]
    check("the installed page opens at", urlsplit(start).path, "/index.html")
    check_that(f"the manifest's display: {display}", display in ("standalone", "minimal-ui"))
    pngs = {sizes: path for kind, sizes, path in icons if kind == "image/png"}
    check("the install icons' sizes", sorted(pngs), ["192x192", "512x512"])
    for sizes, path in pngs.items():
        check(f"{path} is a PNG of {sizes}", png_size(page.site / path.lstrip("/")), tuple(map(int, sizes.split("x"))))
    check("what keeps the page from being installed",
          page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])


def test_offline(page):
    """After one visit over http, the page opens, from its folder's address
    too, and calculates with its server gone and the browser's cache off; so
    does the about page, once the credit was followed."""
    with browser.server(page.site) as address:
        # Caches another build of the site left, and one of another site on the same origin.
        old, other = f"yuanfen {address}/ 0000000000000000", "yuanfen http://127.0.0.1/elsewhere/ 0000000000000000"
        page.driver.get(f"{address}/about.html")
        page.driver.execute_async_script(
            "Promise.all([caches.open(arguments[0]), caches.open(arguments[1])]).then(() => arguments[2]())", old, other)
        page.driver.get(f"{address}/index.html")
        browser.wait(page.driver, "the service worker to take the page", lambda d: page.js(
            "return navigator.serviceWorker.controller !== null"))
        keys = page.driver.execute_async_script("caches.keys().then(arguments[0])")
        check("the other build's cache, another site's, and how many of this site's are kept",
              [old in keys, other in keys, len([key for key in keys if key.startswith(f"yuanfen {address}/ ")])],
              [False, True, 1])
        # The credit followed once.
        page.driver.get(f"{address}/about.html")
    page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    for path in ("/index.html" + ZHANG_LI_QUERY, "/" + ZHANG_LI_QUERY):
        page.driver.get(address + path)
        check_box(page, f"{path} with no server", RESULT_TITLE, ZHANG_LI, "信息")
        page.press(Keys.ENTER)
        page.closed()
    page.type_names("Romeo", "Juliet")
    page.element("cmdCalc").click()
    check_box(page, "a calculation with no server", RESULT_TITLE, ROMEO_JULIET, "信息")
    page.driver.get(f"{address}/about.html")
    check("the about page with no server", page.js("return document.getElementById('credit').textContent"),
          "by Tarvendel")


# What the policy refuses: a script, a style, a base, an image, a request or
# a form's target that is not the site's own file. 127.0.0.2 is never the
# test's server, which listens on 127.0.0.1.
ELSEWHERE = "http://127.0.0.2:9/"
CSP_REFUSALS = (
    ("an inline script", "const s = document.createElement('script'); s.textContent = 'window.ran = true';"
                         "document.body.append(s);", "script-src-elem inline"),
    ("an inline style", "document.getElementById('shpLeft').setAttribute('style', 'color: red');",
     "style-src-attr inline"),
    ("a base elsewhere", f"const b = document.createElement('base'); b.href = '{ELSEWHERE}'; document.head.append(b);",
     f"base-uri {ELSEWHERE}"),
    ("an image from elsewhere", f"const i = new Image(); i.src = '{ELSEWHERE}x.png'; document.body.append(i);",
     f"img-src {ELSEWHERE}x.png"),
    ("a request elsewhere", f"fetch('{ELSEWHERE}x').catch(() => {{}});", f"connect-src {ELSEWHERE}x"),
    ("a form sent elsewhere", f"const f = document.getElementById('client'); f.action = '{ELSEWHERE}';"
                              "f.elements.boy.value = f.elements.girl.value = '';"
                              "HTMLFormElement.prototype.submit.call(f);", f"form-action {ELSEWHERE}?boy=&girl="),
)


def test_csp(page):
    """The page states its Content-Security-Policy itself and works under it,
    served and from a folder, with no violation; and the policy holds: what
    is not the site's own is refused."""
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.violations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.violations.push(event.effectiveDirective + ' ' + event.blockedURI));"""})
    for address in (page.address + "/index.html", Path(page.site, "index.html").resolve().as_uri()):
        page.driver.get(address + ZHANG_LI_QUERY)
        check_box(page, f"{address}: under the policy", RESULT_TITLE, ZHANG_LI, "信息")
        policy = page.js("""return document.querySelector('meta[http-equiv="Content-Security-Policy"]').content""")
        check_that(f"{address}: the policy starts from nothing: {policy}", policy.startswith("default-src 'none';"))
        check(f"{address}: violations", page.js("return window.violations"), [])
        for what, script, refused in CSP_REFUSALS:
            page.js("window.violations = []; window.ran = false;" + script)
            browser.wait(page.driver, f"the policy to refuse {what}", lambda d: page.js("return window.violations.length"))
            check(f"{address}: {what}, and what the policy said",
                  [page.js("return window.ran"), page.js("return window.violations")], [False, [refused]])
        # What the browser logged of the refusals is the test's own doing.
        page.driver.get_log("browser")


CORE_FAILED = "计算部分无法启动, 不能测试缘分.\n请换用支持 WebAssembly 和 Web Worker 的浏览器."
# Ways the core fails, each put in place before the page's scripts run: the
# browser has no workers, the worker dies at its start, it never says it is
# ready, or it ends silently at the first calculation it is asked for.
IN_THE_WORKER = ("const RealBlob = Blob; window.Blob = function (parts, options) {"
                 " return new RealBlob([%s, ...parts], options); };")
CORE_FAULTS = {
    "no workers": ("window.Worker = function () { throw new Error('no workers here'); };", True),
    "no WebAssembly in the worker": (IN_THE_WORKER % json.dumps("self.WebAssembly = undefined;\n"), True),
    "a worker that never answers": (IN_THE_WORKER % json.dumps("self.postMessage = function () {};\n"), True),
    "a worker that ends at its first calculation": (IN_THE_WORKER % json.dumps(
        "self.addEventListener('message', (event) => { event.stopImmediatePropagation(); close(); });\n"),
        False),
}
# Counts the box's openings from the page's first moment on.
COUNT_BOXES = """
    window.boxesOpened = 0;
    new MutationObserver((changes) => {
        for (const change of changes) if (change.target.id === 'box' && change.target.open) ++window.boxesOpened;
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['open']});"""


def check_core_fault(page, what, at_start):
    page.open()
    if at_start:
        check_box(page, what, ERROR_TITLE, CORE_FAILED, "错误")
        page.press(Keys.ENTER)
        page.closed()
    page.type_names("TOM", "MARY")
    page.element("cmdCalc").click()
    check_box(page, f"{what}, after a press", ERROR_TITLE, CORE_FAILED, "错误")
    page.press(Keys.ESCAPE)
    page.closed()
    page.idle()
    check(f"{what}: boxes opened", page.js("return window.boxesOpened"), 2 if at_start else 1)
    if not at_start:
        return

    # A shared link on such a page fills its names in and shows the one box.
    page.open(ZHANG_LI_QUERY)
    check_box(page, f"{what}, a shared link", ERROR_TITLE, CORE_FAILED, "错误")
    page.press(Keys.ESCAPE)
    page.closed()
    page.idle()
    check(f"{what}, a shared link: the names", page.js(
        "return [document.getElementById('txtBoyName').value, document.getElementById('txtGirlName').value]"),
        ["张三", "李四"])
    check(f"{what}, a shared link: boxes opened", page.js("return window.boxesOpened"), 1)


# The page's clock in the test's hands: timers wait until runTimers() runs
# all those set and not cleared.
FAKE_TIMERS = """
    window.pendingTimers = new Map();
    window.nextTimer = 1;
    window.setTimeout = (run) => { pendingTimers.set(nextTimer, run); return nextTimer++; };
    window.clearTimeout = (id) => { pendingTimers.delete(id); };
    window.runTimers = () => { const due = [...pendingTimers.values()]; pendingTimers.clear(); due.forEach((run) => run()); };"""


def check_core_bound(page, what, answers):
    """However long the page then stays open, a core that answered is not
    taken for failed; one that never said it is ready is."""
    page.open()
    if answers:
        page.type_names("TOM", "MARY")
        page.element("cmdCalc").click()
        check_box(page, what, RESULT_TITLE, TOM_MARY, "信息")
        page.press(Keys.ENTER)
        page.closed()
    page.js("runTimers()")
    if answers:
        check(f"{what}, its bound run out: a box open, boxes opened",
              page.js("return [document.getElementById('box').open, window.boxesOpened]"), [False, 1])
    else:
        check_box(page, f"{what}, its bound run out", ERROR_TITLE, CORE_FAILED, "错误")


def with_scripts(page, scripts, run):
    added = [page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
             for source in scripts]
    try:
        run()
    finally:
        for one in added:
            page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": one["identifier"]})


def test_core_failed(page):
    for what, (script, at_start) in CORE_FAULTS.items():
        with_scripts(page, (script, COUNT_BOXES), lambda: check_core_fault(page, what, at_start))
    for what, script, answers in (("a core that answers", "", True),
                                  ("a worker that never answers", CORE_FAULTS["a worker that never answers"][0], False)):
        with_scripts(page, (script, COUNT_BOXES, FAKE_TIMERS), lambda: check_core_bound(page, what, answers))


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
