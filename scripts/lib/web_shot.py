"""docs/web.png: the page in headless Chromium with the result box open
after two names, as scripts/screenshot.sh takes it.

Usage: python3 web_shot.py SITE OUTPUT BOY GIRL
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

site, output, boy, girl = sys.argv[1:5]
with browser.server(site) as address, browser.chromium(800, 420) as driver:
    # The window's own width, twice over: the page at the scale of a large screen.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 800, "height": 420, "deviceScaleFactor": 1, "mobile": False})
    driver.get(f"{address}/index.html")
    driver.find_element(By.ID, "txtBoyName").send_keys(boy)
    driver.find_element(By.ID, "txtGirlName").send_keys(girl, Keys.ENTER)
    browser.wait(driver, "the result box", lambda d: d.execute_script(
        "return document.getElementById('box').open && document.fonts.status === 'loaded'"))
    # The caret blinks; a shot without it is the same every time.
    driver.execute_script("document.activeElement.style.caretColor = 'transparent'")
    Path(output).write_bytes(driver.get_screenshot_as_png())
print(f"wrote {output}")
