# Reads AddressSanitizer report files. Prints every sanitizer error and every direct leak that
# starts in our code (a frame whose source path begins with one of the space-separated prefixes
# in `ours`, or whose module lies under them), and one line per third-party library for the
# leaks left to it. Exits 1 when it printed an error or a leak of ours.
#
# Indirect leaks are not judged: they are only reachable from a direct leak, which is.

function location(line,    fields) {
    split(line, fields, " ")
    return fields[length(fields)]
}

function isAllocator(where) {
    return where ~ /libsanitizer\// || where ~ /lib(a|ub|l)san\.so/
}

function isOurs(where,    count, prefixes, i, path) {
    path = where
    if (path ~ /^\(/) {
        sub(/^\(/, "", path)
        sub(/\+0x[0-9a-f]+\)$/, "", path)
    }
    count = split(ours, prefixes, " ")
    for (i = 1; i <= count; i++)
        if (index(path, prefixes[i]) == 1)
            return 1
    return 0
}

function moduleOf(where) {
    if (where !~ /^\(/)
        return where
    sub(/^\(/, "", where)
    sub(/\+0x[0-9a-f]+\)$/, "", where)
    sub(/.*\//, "", where)
    return where
}

function finishLeak() {
    if (!inLeak)
        return
    if (starter == "")
        starter = "(no frame past the allocator)"
    if (direct && startsOurs) {
        printf "%s", block
        failed = 1
    } else if (direct) {
        leftTo[moduleOf(starter)]++
    }
    inLeak = 0
}

/^(Direct|Indirect) leak of / {
    finishLeak()
    inLeak = 1
    direct = ($1 == "Direct")
    block = $0 "\n"
    starter = ""
    startsOurs = 0
    next
}

inLeak && /^ *#[0-9]+ / {
    block = block $0 "\n"
    where = location($0)
    if (starter == "" && !isAllocator(where)) {
        starter = where
        startsOurs = isOurs(where)
    }
    next
}

inLeak {
    finishLeak()
}

/ERROR: AddressSanitizer|ERROR: UndefinedBehaviorSanitizer|runtime error:/ {
    errorFile = FILENAME
}

errorFile == FILENAME {
    print
    failed = 1
}

END {
    finishLeak()
    for (module in leftTo)
        printf "leak-gate: %d direct leak(s) starting in %s left to that library\n", leftTo[module], module
    exit failed
}
