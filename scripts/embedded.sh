# The embedded default of ./run.sh: a private PostgreSQL cluster under var/ and a private
# CUPS with a PDF printer when the machine has no printer.

VAR_DIR="$TOVRIN_ROOT/var"
PG_DIR="$VAR_DIR/pg"
# Printed documents (the private PDF printer) and the invoices' PDF archive, side by side.
PDF_DIR="$VAR_DIR/pdf"
ARCHIVE_DIR="$VAR_DIR/szamla-pdf"
PGPASS_FILE="$VAR_DIR/pgpass"
ADMIN_FILE="$VAR_DIR/admin-jelszo.txt"

random_secret() { head -c 18 /dev/urandom | base64 | tr -d '/+=' ; }

# embedded_database RESET BIN_DIR CLI
embedded_database() {
  local reset="$1" bin_dir="$2" cli="$3" port fresh=0
  mkdir -p "$VAR_DIR"
  chmod 755 "$VAR_DIR"
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$VAR_DIR"; then
    die "the postgres user cannot reach $VAR_DIR: put the checkout in a folder other users can enter"
  fi
  if [ "$reset" = 1 ] && [ -d "$PG_DIR" ]; then
    step "--reset: removing the demo database"
    pg_stop "$PG_DIR"
    rm -rf "$PG_DIR" "$PGPASS_FILE" "$ADMIN_FILE" "$bin_dir/kesk_szamla.ini"
  fi
  if [ ! -f "$PG_DIR/data/PG_VERSION" ]; then
    step "creating the private PostgreSQL cluster in $PG_DIR"
    rm -rf "$PG_DIR"
    pg_init "$PG_DIR"
    # Only the postgres system user gets in without a password (through the socket);
    # the program's role logs in with its password over loopback TCP.
    pg_run sh -c "printf '%s\n' 'local all postgres peer' 'host all all 127.0.0.1/32 scram-sha-256' > '$PG_DIR/data/pg_hba.conf'"
    free_port 54320 > "$PG_DIR/port"
    fresh=1
  fi
  port=$(cat "$PG_DIR/port")
  if pg_run "$(pg_bindir)/pg_ctl" -D "$PG_DIR/data" status >/dev/null 2>&1; then
    step "PostgreSQL already running on port $port"
  else
    step "starting PostgreSQL on port $port"
    pg_start "$PG_DIR" "$port"
  fi
  export PGPASSFILE="$PGPASS_FILE"
  if [ "$fresh" = 1 ]; then
    local dbpass adminpass
    dbpass=$(random_secret)
    # Hungarian collation (ICU), so lists sort as the clerks read them (Á after A, É after E).
    step "creating the role KeskUser and the database Kesk_Data"
    pg_run psql -X -q -h "$PG_DIR" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
      -v pw="$dbpass" >/dev/null <<'SQL' || die "could not create the role and database"
CREATE ROLE "KeskUser" LOGIN PASSWORD :'pw';
CREATE DATABASE "Kesk_Data" OWNER "KeskUser" ENCODING 'UTF8' TEMPLATE template0
  LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8';
SQL
    umask 077
    printf '127.0.0.1:%s:Kesk_Data:KeskUser:%s\n' "$port" "$dbpass" > "$PGPASS_FILE"
    umask 022
    write_ini "$bin_dir/kesk_szamla.ini" "$port"
    step "applying the schema and loading the demo data"
    "$cli" --ini "$bin_dir/kesk_szamla.ini" db demo --contracts "${TOVRIN_DEMO_CONTRACTS:-2000}" >/dev/null \
      || die "the demo data could not be loaded"
    adminpass=$(random_secret | cut -c1-12)
    printf '%s\n' "$adminpass" | "$cli" --ini "$bin_dir/kesk_szamla.ini" user add --login admin --name "Rendszergazda" --admin >/dev/null \
      || die "the administrator could not be set up"
    umask 077
    printf 'Felhasználó / user: admin\nJelszó / password: %s\n' "$adminpass" > "$ADMIN_FILE"
    umask 022
    step "administrator: admin, password in $ADMIN_FILE"
  else
    [ -f "$bin_dir/kesk_szamla.ini" ] || write_ini "$bin_dir/kesk_szamla.ini" "$port"
    "$cli" --ini "$bin_dir/kesk_szamla.ini" db migrate >/dev/null || die "the database could not be brought up to date"
    step "reusing the demo database (./run.sh --reset makes a fresh one)"
  fi
}

# write_ini FILE PORT — the program's configuration pointing at the private cluster.
write_ini() {
  cat > "$1" <<INI
[DataBase]
Host=127.0.0.1
Database=Kesk_Data
Protocol=postgresql-8
User=KeskUser
Port=$2

[Ev]
NyitottEv=$(date +%Y)

[Invoice]
def_szamla_PDF_directory=$ARCHIVE_DIR
INI
}

# A printer for the program's start-up check: the machine's own, or a private CUPS with a
# PDF printer whose output lands in var/pdf, one file per job named after the job's title.
ensure_printer() {
  if lpstat -e 2>/dev/null | grep -q .; then
    step "printer: $(lpstat -e | head -n 1)"
    return
  fi
  local cups="$VAR_DIR/cups"
  mkdir -p "$cups/spool" "$cups/cache" "$cups/log" "$cups/state" "$PDF_DIR"
  chmod 1777 "$PDF_DIR"
  export CUPS_SERVER="$cups/cups.sock"
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    step "no printer: starting a private CUPS with a PDF printer (output in $PDF_DIR)"
    cat > "$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$cups/cups-files.conf" <<CONF
ServerRoot $cups
StateDir $cups/state
CacheDir $cups/cache
RequestRoot $cups/spool
TempDir $cups/spool
ServerBin /usr/lib/cups
DataDir /usr/share/cups
LogFilePerm 0644
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
FileDevice Yes
Sandboxing Relaxed
CONF
    as_root /usr/sbin/cupsd -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" 2>>"$cups/log/start.log" || die "cupsd did not start (see $cups/log)"
    for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
  fi
  local ppd
  ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
  if [ -z "$ppd" ] || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    lpstat -p Tovrin_PDF >/dev/null 2>&1 || lpadmin -p Tovrin_PDF -E -v "file:///dev/null" -m raw 2>/dev/null || die "no PDF printer driver"
    lpadmin -d Tovrin_PDF
    step "printer: Tovrin_PDF (no PDF driver installed: printed documents are not kept)"
    return
  fi
  # cups-pdf reads the configuration named after the queue's device (cups-pdf:/Tovrin_PDF):
  # output into var/pdf, the file named after the job's title (the document number and copy),
  # not after the temporary file the program hands over.
  local conf=/etc/cups/cups-pdf-Tovrin_PDF.conf wanted
  wanted=$(printf 'Out %s\nAnonDirName %s\nTitlePref 1\nLabel 0\n' "$PDF_DIR" "$PDF_DIR")
  local fresh=0
  if [ "$(cat "$conf" 2>/dev/null)" != "$wanted" ]; then
    printf '%s\n' "$wanted" | as_root tee "$conf" >/dev/null || die "cannot write $conf"
    fresh=1
  fi
  if ! lpstat -v Tovrin_PDF 2>/dev/null | grep -q 'cups-pdf:/Tovrin_PDF$'; then
    lpadmin -p Tovrin_PDF -E -v cups-pdf:/Tovrin_PDF -P "$ppd" 2>/dev/null || die "the PDF printer could not be set up"
    lpadmin -d Tovrin_PDF
    fresh=1
  fi
  [ "$fresh" = 1 ] && check_pdf_printer "$cups"
  step "printer: Tovrin_PDF (private CUPS, one PDF file per print job in $PDF_DIR)"
}

# check_pdf_printer CUPS_DIR — once, when the PDF printer is set up: a job titled like the
# program's jobs must come out as a file of that name in var/pdf.
check_pdf_printer() {
  local name="Tovrin_proba_$$" input=/usr/share/cups/data/default-testpage.pdf file
  file="$PDF_DIR/$name.pdf"
  rm -f "$file"
  if [ -f "$input" ]; then
    lp -d Tovrin_PDF -t "$name" "$input" >/dev/null || die "the PDF printer refused a test job"
  else
    printf 'Tovrin\n' | lp -d Tovrin_PDF -t "$name" >/dev/null || die "the PDF printer refused a test job"
  fi
  for _ in $(seq 1 150); do [ -s "$file" ] && break; sleep 0.2; done
  [ -s "$file" ] || die "the PDF printer's test job did not arrive as $file (see $1/log/error_log)"
  rm -f "$file"
  step "PDF printer checked: a job titled $name arrived as $file"
}
