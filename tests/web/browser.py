"""A private web server on 127.0.0.1 and a private headless Chromium, for the
page's tests, its load figure and its screenshot. Each is started here and
ended by its own process, never by name.
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils
from selenium.webdriver.support.ui import WebDriverWait

# Long enough for a loaded machine; every wait ends as soon as its state is there.
PATIENCE = 60


def need(program):
    path = shutil.which(program)
    if not path:
        sys.exit(f"no {program} on PATH (scripts/deps.sh web installs it)")
    return path


@contextlib.contextmanager
def server(site):
    """The address of python3's own HTTP server for site, on a free port."""
    process = subprocess.Popen(
        [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", str(site)],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        # It says its port once it listens.
        line = process.stdout.readline()
        found = re.search(r"port (\d+)", line)
        if not found:
            raise RuntimeError(f"the HTTP server did not start: {line!r}")
        yield f"http://127.0.0.1:{found.group(1)}"
    finally:
        process.terminate()
        process.wait()


class LoopbackService(Service):
    """chromedriver reached at 127.0.0.1 by number: a fresh minimal root may
    have no /etc/hosts to say what "localhost" is."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


@contextlib.contextmanager
def chromium(width=1024, height=768):
    """A WebDriver on a fresh headless Chromium whose home is a scratch folder."""
    scratch = tempfile.mkdtemp(prefix="yuanfen-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = need("chromium")
    for argument in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                     f"--user-data-dir={scratch}/profile", f"--window-size={width},{height}",
                     # chromedriver then talks to Chromium through a pipe, not by "localhost".
                     "--remote-debugging-pipe"):
        options.add_argument(argument)
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=f"{scratch}/config", XDG_CACHE_HOME=f"{scratch}/cache")
    service = LoopbackService(need("chromedriver"), env=env)
    driver = webdriver.Chrome(service=service, options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(scratch, ignore_errors=True)


def wait(driver, what, condition):
    """condition's first true value; a failure names what was awaited."""
    return WebDriverWait(driver, PATIENCE, poll_frequency=0.05).until(
        lambda d: condition(d), message=f"waited in vain for {what}")
