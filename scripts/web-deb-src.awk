# Copies every paragraph of a deb822 apt source file that fetches Debian's binary packages
# (Types without deb-src, signed by Debian's archive key) as a deb-src paragraph.
BEGIN { RS = ""; FS = "\n" }
{
    types = ""; debian = 0; out = ""
    for (i = 1; i <= NF; i++) {
        line = $i
        if (line ~ /^#/) continue
        if (line ~ /^Types:/) { types = line; continue }
        if (line ~ /^Signed-By:.*debian-archive-keyring/) debian = 1
        out = out line "\n"
    }
    if (debian && types ~ /[[:space:]]deb([[:space:]]|$)/ && types !~ /deb-src/) printf "Types: deb-src\n%s\n", out
}
