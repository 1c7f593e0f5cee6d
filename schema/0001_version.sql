-- The version table of the schema steps (made by the program before the first step).
COMMENT ON TABLE _schema_version IS 'Applied schema steps';
