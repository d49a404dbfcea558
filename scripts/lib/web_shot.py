"""docs/web.png and docs/phone.png: the page in headless Chromium with the
result box open after two names, as scripts/screenshot.sh takes them: at the
size of a desktop browser's window, or with --phone at a phone's (390 x 844
CSS pixels at 2 device pixels each, touch, as a phone's browser reports it).

Usage: python3 web_shot.py [--phone] SITE OUTPUT BOY GIRL
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

args = sys.argv[1:]
phone = args[:1] == ["--phone"]
if phone:
    args = args[1:]
if len(args) != 4:
    sys.exit("usage: web_shot.py [--phone] SITE OUTPUT BOY GIRL")
site, output, boy, girl = args
# The window's own width, twice over: the page at the scale of a large screen.
width, height, scale = (390, 844, 2) if phone else (800, 420, 1)
with browser.server(site) as address, browser.chromium(width, height) as driver:
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": phone})
    if phone:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    driver.get(f"{address}/index.html")
    driver.find_element(By.ID, "txtBoyName").send_keys(boy)
    driver.find_element(By.ID, "txtGirlName").send_keys(girl, Keys.ENTER)
    browser.wait(driver, "the result box", lambda d: d.execute_script(
        "return document.getElementById('box').open && document.fonts.status === 'loaded'"))
    # The caret blinks; a shot without it is the same every time.
    driver.execute_script("document.activeElement.style.caretColor = 'transparent'")
    Path(output).write_bytes(driver.get_screenshot_as_png())
print(f"wrote {output}")
