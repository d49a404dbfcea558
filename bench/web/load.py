"""The page's load figure: from navigation to the first answer, a shared
link's result box, for the page and for the same page without the core, in
which a stand-in worker answers at once with the same box. Both load by
turns from one private server in one headless Chromium, its cache off, so
both see the same machine. Prints the medians in milliseconds as
"page_ms=…" and "nocore_ms=…".

Usage: python3 load.py SITE [ROUNDS]
"""
import re
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

QUERY = "?boy=%E5%BC%A0%E4%B8%89&girl=%E6%9D%8E%E5%9B%9B"
STAND_IN = """onmessage = () => postMessage({title: '缘分测试 - 测试结果', icon: 'information', iconSpoken: '信息',
  text: '缘分指数: 9%\\r\\n\\r\\n有点距离, 没关系, 加油哈. 还可以努力追求.'});
postMessage('ready');"""
# Notes when the box first opens, in milliseconds from the navigation's start.
WATCH = """new MutationObserver((changes, observer) => {
  const box = document.getElementById('box');
  if (box && box.open) { window.firstAnswer = performance.now(); observer.disconnect(); }
}).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['open']});"""

site = Path(sys.argv[1])
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
scratch = Path(tempfile.mkdtemp(prefix="yuanfen-load-"))
try:
    shutil.copytree(site, scratch / "page")
    shutil.copytree(site, scratch / "bare")
    index = scratch / "bare" / "index.html"
    page, count = re.subn(r'(<script type="text/js-worker" id="core">).*?(</script>)',
                          lambda m: m.group(1) + STAND_IN + m.group(2), index.read_text(encoding="utf-8"),
                          flags=re.S)
    if count != 1:
        sys.exit(f"load.py: no core script in {site / 'index.html'}")
    index.write_text(page, encoding="utf-8")

    times = {"page": [], "bare": []}
    with browser.server(scratch) as address, browser.chromium() as driver:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        # Every load as a first visit: not from what the site's service worker kept.
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        # One unmeasured load of each warms the browser itself.
        for round_ in range(rounds + 1):
            for name in times:
                driver.get("about:blank")
                driver.get(f"{address}/{name}/index.html{QUERY}")
                ms = browser.wait(driver, f"the {name} page's answer",
                                  lambda d: d.execute_script("return window.firstAnswer"))
                text = driver.execute_script("return document.getElementById('boxText').innerText")
                if not text.startswith("缘分指数: 9%"):
                    sys.exit(f"load.py: the {name} page answered {text!r}")
                if round_ > 0:
                    times[name].append(ms)
    print(f"page_ms={statistics.median(times['page']):.1f}")
    print(f"nocore_ms={statistics.median(times['bare']):.1f}")
finally:
    shutil.rmtree(scratch, ignore_errors=True)
