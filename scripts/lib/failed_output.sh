# failed_output LOG: what each failed test printed, as ctest writes it under
# the test's line when it shows output on failure, each cut to its last 40
# lines so that one long output cannot hide the others; a fresh root or a
# recipe's tree, and with it LOG, is gone after a run.
failed_output() {
    awk 'function flush(   i) {
             for (i = (n > 40 ? n - 40 : 0) + 1; i <= n; ++i) print kept[i % 40]
             on = n = 0
         }
         /^ *[0-9]+\/[0-9]+ Test +#|^ +Start +[0-9]+: |^[0-9]+% tests passed/ { flush() }
         /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ { on = 1; print; next }
         on { kept[++n % 40] = $0 }
         END { flush() }' "$1"
}
