-- The version table itself; every later step is recorded in it.
CREATE TABLE IF NOT EXISTS _schema_version (
    version integer PRIMARY KEY,
    name text NOT NULL,
    applied_at timestamptz NOT NULL DEFAULT now()
);
