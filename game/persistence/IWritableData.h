// IWritableData: a record that can write itself as compact text through a DataWriter.
#pragma once

class DataWriter;

class IWritableData {
public:
    virtual ~IWritableData() = default;
    /// Appends this record's tokens to `writer`, in the order its reader takes them back.
    virtual void ToText(DataWriter& writer) const = 0;
};
